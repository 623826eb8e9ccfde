// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/TableTransfer.h"

#include "core/CsvText.h"
#include "core/NameRules.h"
#include "core/NumberText.h"
#include "core/ShownText.h"
#include "model/modRecordCheck.h"
#include "store/DbSchema.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"

#include <QBuffer>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TableTransfer {

namespace {

enum class Kind { Text, Integer, YesNo, Real };

struct Column {
    QString name;
    Kind kind = Kind::Real;
    int tank = -1; // the tank of a plant's tank column, from 0
    // The input the column holds, which says when a row uses it; none for a descriptive text.
    const InputFields::Field* field = nullptr;
    // A descriptive text (CAS, notes, sources): optional in a file, never used by a row's values.
    bool descriptive = false;
    // An optional input (a pKa, a water temperature): optional in a file, and a row never needs
    // it to be given (the entry rules of the row as stored say when one must be).
    bool optional = false;
};

Kind kindOf(const InputFields::Field& field)
{
    switch (field.rule) {
    case InputFields::EntryRule::Text:
        return Kind::Text;
    case InputFields::EntryRule::WholeNumber:
        return Kind::Integer;
    case InputFields::EntryRule::Flag:
        return Kind::YesNo;
    default:
        return Kind::Real;
    }
}

// The table's columns of a file of this layout version: the inputs (a plant's with its tanks'),
// the optional inputs (version 3 on), then the descriptive texts (version 2 on; the sources of
// the optional inputs from version 3), in the order of the fields.
QList<Column> columnsOf(Table table, int layout = DbSchema::SchemaVersion)
{
    QList<Column> columns;
    const auto texts = [&](const auto& fields) {
        for (const auto* c : DbSchema::textColumnsAt(fields, layout))
            columns.append({QString::fromLatin1(c->column), Kind::Text, -1, nullptr, true});
    };
    const auto optional = [&](const auto& fields) {
        if (layout >= DbSchema::OptionalColumnsVersion)
            for (const auto& c : fields)
                columns.append({QString::fromLatin1(c.column), kindOf(c), -1, &c, false, true});
    };
    if (table == Table::Chemicals) {
        for (const auto& c : DbSchema::ChemicalColumns)
            columns.append({QString::fromLatin1(c.column), kindOf(c), -1, &c});
        optional(DbSchema::ChemicalOptionalColumns);
        texts(DbSchema::ChemicalTextColumns);
        return columns;
    }
    for (const auto& c : DbSchema::SystemColumns)
        columns.append({QString::fromLatin1(c.column), kindOf(c), -1, &c});
    for (int t = 0; t < DbSchema::StoredTanks; ++t) {
        for (int p = 0; p < int(DbSchema::TankColumnPrefixes.size()); ++p)
            columns.append({DbSchema::tankColumn(p, t), kindOf(DbSchema::TankColumnPrefixes[p]), t,
                            &DbSchema::TankColumnPrefixes[p]});
    }
    optional(DbSchema::SystemOptionalColumns);
    texts(DbSchema::SystemTextColumns);
    return columns;
}

const char* tableName(Table table)
{
    return table == Table::Chemicals ? DbSchema::ChemicalsTable : DbSchema::SystemsTable;
}

QString thing(Table table)
{
    return table == Table::Chemicals ? QStringLiteral("chemical")
                                     : QStringLiteral("treatment plant");
}

QStringList namesOf(const QList<Column>& columns)
{
    QStringList names;
    for (const Column& c : columns)
        names << c.name;
    return names;
}

// Shortest text that reads back to the stored number exactly (as a double: the shipped rows hold
// decimal values that are not singles).
QString numberText(double value)
{
    return QString::fromStdString(InputFields::ShortestText(value));
}

QString storedText(const QVariant& value, Kind kind)
{
    if (value.isNull())
        return {};
    if (kind == Kind::Real)
        return numberText(value.toDouble());
    return value.toString();
}

// The values of one row in column order, found by column name through the table's index of
// columns; a null value for an empty field or a missing column. One list a row, handed on whole
// to the row that is stored, so that a large file makes no small allocations per value.
class RowValues {
public:
    RowValues(const QHash<QString, qsizetype>& index, qsizetype columns)
        : m_index(index), m_values(columns)
    {
    }
    QVariant value(const QString& column) const
    {
        const auto at = m_index.constFind(column);
        return at == m_index.cend() ? QVariant() : m_values[*at];
    }
    const QVariant& at(qsizetype column) const { return m_values[column]; }
    void set(qsizetype column, QVariant value) { m_values[column] = std::move(value); }
    void insert(const QString& column, QVariant value)
    {
        if (const auto at = m_index.constFind(column); at != m_index.cend())
            m_values[*at] = std::move(value);
    }
    QVariantList take() { return std::move(m_values); }

private:
    const QHash<QString, qsizetype>& m_index;
    QVariantList m_values;
};

std::optional<int> whole(const RowValues& v, const QString& column)
{
    const QVariant value = v.value(column);
    if (value.isNull())
        return std::nullopt;
    return value.toInt();
}

// Whether the row's chemical type, biodegradation choice, number of tanks and tank options use
// the column. A choice that is itself missing or unreadable uses nothing that depends on it (the
// row is refused for that choice).
bool isUsed(Table table, const Column& c, const RowValues& v)
{
    if (c.descriptive || c.optional || !c.field)
        return false;
    using namespace InputFields;
    if (table == Table::Chemicals) {
        const std::optional<int> type = whole(v, QStringLiteral("Type"));
        const std::optional<int> readyTest = whole(v, QStringLiteral("UseReadyTest"));
        ChemicalChoice choice;
        if (type)
            choice.type = ChemicalTypeOf(*type);
        if (readyTest == 1 || readyTest == 0)
            choice.readyTest = readyTest == 1;
        return AppliesTo(*c.field, choice);
    }
    if (c.tank < 0)
        return true;
    const std::optional<int> tanks = whole(v, QStringLiteral("Number of Tanks"));
    if (!tanks || c.tank >= *tanks)
        return false;
    const auto option = [&](int prefix) {
        return whole(v, DbSchema::tankColumn(prefix, c.tank)) == 1;
    };
    // The options as the row sets them: a rate or fraction of an option that is on must be given.
    TankOptions options;
    options.aerated = option(TankUseAeration);
    options.recycles = option(TankUseRecycle);
    options.removes = option(TankUseRemove);
    return AppliesTo(*c.field, options);
}

// Reads one field as its column's type; returns the reason when it cannot. decimalComma: the
// file is separated by ";", as spreadsheets save it where the comma is the decimal sign, so a
// number with one comma and no point reads the comma as the decimal sign.
QString readField(const QString& text, const Column& c, bool decimalComma, QVariant& value)
{
    value = QVariant();
    if (c.kind == Kind::Text) {
        // A CAS number is an identifier: blanks around it are not part of it.
        value =
            c.name == QLatin1String(InputFields::ChemicalTextFields[InputFields::ChemCAS].column)
                ? text.trimmed()
                : text;
        return {};
    }
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // The value as the reasons quote it, made only for a reason.
    const auto quoted = [&text] { return u'"' + ShownText::OneLine(text) + u'"'; };
    if (c.kind == Kind::Integer || c.kind == Kind::YesNo) {
        bool ok = false;
        const int number = trimmed.toInt(&ok);
        if (!ok)
            return QStringLiteral("The value %1 is not a whole number.").arg(quoted());
        if (c.kind == Kind::YesNo && number != 0 && number != 1)
            return QStringLiteral("The value %1 is not 0 (no) or 1 (yes).").arg(quoted());
        value = number;
        return {};
    }
    QString written = trimmed;
    if (decimalComma && written.count(u',') == 1 && !written.contains(u'.'))
        written.replace(u',', u'.');
    double number = 0;
    switch (NumberText::CheckEntryText(written, InputFields::EntryRule::Any, &number)) {
    case NumberText::EntryCheck::Passed:
        // Stored as written, so that an exported table comes back exactly; the program reads it
        // as the nearest single, as it reads every stored value.
        value = number;
        return {};
    case NumberText::EntryCheck::Overflow:
    case NumberText::EntryCheck::OutOfRange:
        return QStringLiteral("The value %1 is outside 1E-38 to 1E+38 in magnitude.").arg(quoted());
    default:
        return QStringLiteral("The value %1 is not a number.").arg(quoted());
    }
}

// The entry rules of the table's dialog, on the row as the program reads it back.
// A stored value that is not what its column holds refuses the row, as the entry rules do; the
// refusal names the row only.
Result<> impossible(const QFailure& read)
{
    return Failure::refusedValue(read.message.toStdString());
}

// The entry rules of the plant dialog, on the row rowid as the program reads it back; status
// receives a failure of the database.
Result<> checkStoredPlant(ModelDatabase& db, qint64 rowid, QResult<>& status)
{
    status = QResult<>();
    const auto plant = modDBTreatOps::LoadSystemRow(db, rowid);
    if (plant.impossibleValue())
        return impossible(plant.error());
    if (!plant)
        status = plant.error();
    return modRecordCheck::CheckPlant(plant.value());
}

// A row that passed the checks of the file, ready to store.
// Its values are held compactly, as a large file has many: numbers (whole numbers and yes/no
// too, exactly) as doubles with NaN for an empty field, texts apart.
struct Pending {
    int line = 0;
    QString name;
    std::vector<double> numbers; // in column order; NaN for an empty field or a text column
    QStringList texts;           // the text columns' values, in column order
    std::optional<qint64> rowid; // the stored row it replaces
    qint64 stored = 0;           // the row it was added as

    // The values of the columns stored (indexes into columns, in column order), bound from 0.
    void bind(QSqlQuery& q, const QList<Column>& columns, const QList<qsizetype>& stored) const
    {
        int text = 0;
        int at = 0;
        qsizetype next = 0;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const double v = numbers[static_cast<std::size_t>(i)];
            const bool bound = next < stored.size() && stored[next] == i;
            if (bound)
                ++next;
            if (columns[i].kind == Kind::Text) {
                // An empty descriptive text is stored as no value, as the dialogs store it.
                if (bound)
                    q.bindValue(at++, columns[i].descriptive && texts[text].isEmpty()
                                          ? QVariant()
                                          : QVariant(texts[text]));
                ++text;
                continue;
            }
            if (!bound)
                continue;
            // An optional whole number of 0 (a neutral chemical's dissociation) is stored as no
            // value, as the dialogs store it.
            const bool empty = std::isnan(v) ||
                               (columns[i].optional && v == 0 && columns[i].kind == Kind::Integer);
            if (columns[i].kind == Kind::Real)
                q.bindValue(at++, empty ? QVariant() : QVariant(v));
            else
                q.bindValue(at++, empty ? QVariant() : QVariant(static_cast<int>(v)));
        }
    }
};

Pending pendingRow(int line, const QString& name, const QVariantList& values,
                   const QList<Column>& columns)
{
    Pending row{
        line, name, std::vector<double>(static_cast<std::size_t>(columns.size()), NAN), {}, {}};
    for (int i = 0; i < columns.size(); ++i) {
        const QVariant& v = values[i];
        if (columns[i].kind == Kind::Text)
            row.texts << v.toString();
        else if (!v.isNull())
            row.numbers[static_cast<std::size_t>(i)] = v.toDouble();
    }
    return row;
}

// The entry rules of the chemical dialog, on the chemical in row rowid as the program reads it.
Result<> checkChemical(modDBChemOps::ChemicalRowReader& reader, qint64 rowid, QResult<>& status)
{
    const auto chem = reader.read(rowid);
    status = QResult<>();
    if (!chem)
        status = chem.error();
    return modRecordCheck::CheckChemical(chem.value());
}

} // namespace

QString RefusalText(const Refusal& refusal)
{
    QString text;
    const bool named = !refusal.row.isEmpty();
    if (named)
        text += refusal.row;
    else if (refusal.line > 0)
        text += QStringLiteral("line %1").arg(refusal.line);
    if ((named || refusal.line > 0) && !refusal.column.isEmpty())
        text += QLatin1String(", ");
    if (!refusal.column.isEmpty())
        text += QStringLiteral("column \"%1\"").arg(refusal.column);
    if (!text.isEmpty())
        text += QLatin1String(": ");
    return text + refusal.reason;
}

QString RefusalSummary(const QList<Refusal>& refusals)
{
    QSet<int> lines;
    for (const Refusal& r : refusals)
        lines.insert(r.line);
    return QStringLiteral("%1 %2 refused; nothing was stored.")
        .arg(lines.size())
        .arg(lines.size() == 1 ? QStringLiteral("row") : QStringLiteral("rows"));
}

namespace {

// The table's rows as CSV, only those whose name wanted takes when it is given.
// The rows of the table as CSV, handed to write a piece of about a megabyte at a time (false
// from write stops the export; the result is then a success with the rows counted so far).
QResult<> exportRows(ModelDatabase& db, Table table,
                     const std::function<bool(const QByteArray&)>& write, int* rows,
                     const std::function<bool(const QString&)>& wanted)
{
    const QList<Column> columns = columnsOf(table, db.layout());
    QSqlQuery q = db.prepare(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
            .arg(DbSchema::columnNames(namesOf(columns)), DbSchema::quoted(tableName(table))));
    QResult<> status;
    if (!db.execute(q, status))
        return status;
    constexpr qsizetype Piece = qsizetype(1) << 20;
    QString text = CsvText::row(namesOf(columns));
    int count = 0;
    bool writing = true;
    while (writing && db.nextRow(q, status) &&
           db.checkStoredName(q.value(0), tableName(table), status)) {
        if (wanted && !wanted(q.value(0).toString()))
            continue;
        QStringList cells;
        for (int i = 0; i < columns.size(); ++i)
            cells << storedText(q.value(i), columns[i].kind);
        text += CsvText::row(cells);
        ++count;
        if (text.size() >= Piece) {
            writing = write(text.toUtf8());
            text.clear();
        }
    }
    if (!status.ok())
        return status;
    if (writing && !text.isEmpty())
        write(text.toUtf8());
    if (rows)
        *rows = count;
    return {};
}

QResult<> exportRows(ModelDatabase& db, Table table, QByteArray& csv, int* rows,
                     const std::function<bool(const QString&)>& wanted)
{
    QByteArray text;
    const QResult<> status = exportRows(
        db, table,
        [&text](const QByteArray& piece) {
            text += piece;
            return true;
        },
        rows, wanted);
    if (status.ok())
        csv = std::move(text);
    return status;
}

} // namespace

QResult<> ExportTable(ModelDatabase& db, Table table, QByteArray& csv, int* rows)
{
    return exportRows(db, table, csv, rows, {});
}

QResult<> ExportTable(ModelDatabase& db, Table table,
                      const std::function<bool(const QByteArray&)>& write, int* rows)
{
    return exportRows(db, table, write, rows, {});
}

QResult<QStringList> MissingNames(ModelDatabase& db, ModelDatabase& source, Table table)
{
    const auto names = source.names(tableName(table));
    if (!names)
        return names.error();
    const auto stored = db.storedNames(tableName(table));
    if (!stored)
        return stored.error();
    QStringList missing;
    for (const QString& name : *names) {
        const ModelDatabase::NameMatch match = stored->match(name);
        if (!match.sameRow && match.readsLike.isEmpty())
            missing << name;
    }
    return missing;
}

QResult<Imported> AddMissingRows(ModelDatabase& db, ModelDatabase& source, Table table, bool dryRun)
{
    const auto missing = MissingNames(db, source, table);
    if (!missing)
        return missing.error();
    if (missing->isEmpty())
        return Imported{};
    const QSet<QString> wanted(missing->begin(), missing->end());
    QByteArray csv;
    if (const QResult<> exported =
            exportRows(source, table, csv, nullptr,
                       [&](const QString& name) { return wanted.contains(name); });
        !exported)
        return exported.error();
    ImportOptions options;
    options.dryRun = dryRun;
    QResult<Imported> imported = ImportTable(db, table, csv, options);
    // The lines are those of a file made here; the user knows the rows by their names.
    if (imported.ok()) {
        for (Refusal& r : imported.value().refusals) {
            if (!r.name.isEmpty())
                r.row = QStringLiteral("%1 \"%2\"").arg(thing(table), NameRules::Shown(r.name));
        }
    }
    return imported;
}

namespace {

// The names of a file's rows by their look-alike keys, with their lines, held compactly for a
// file of millions of rows: the names' characters end to end, and an open table of the keys'
// hashes. A key is compared in full (made again from its name) only when its hash is met.
class NameLines {
public:
    void clear()
    {
        m_chars.clear();
        m_entries.clear();
        m_slots.assign(1024, 0);
    }
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_entries.size()); }
    QString name(std::uint32_t i) const
    {
        const Entry& e = m_entries[i];
        return QString(reinterpret_cast<const QChar*>(m_chars.data() + e.offset),
                       qsizetype(e.length));
    }
    int line(std::uint32_t i) const { return m_entries[i].line; }

    std::optional<std::uint32_t> find(const QString& key) const
    {
        if (m_slots.empty())
            return std::nullopt;
        const std::size_t hash = qHash(key);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const std::uint32_t slot = m_slots[at];
            if (slot == 0)
                return std::nullopt;
            const Entry& e = m_entries[slot - 1];
            if (e.hash == hash && NameRules::LookAlikeKey(name(slot - 1)) == key)
                return slot - 1;
        }
    }
    void add(const QString& key, const QString& name, int line)
    {
        if (m_slots.empty())
            m_slots.assign(1024, 0);
        if ((m_entries.size() + 1) * 2 > m_slots.size())
            grow();
        Entry e;
        e.hash = qHash(key);
        e.offset = m_chars.size();
        e.length = static_cast<std::uint32_t>(name.size());
        e.line = line;
        m_chars.append(reinterpret_cast<const char16_t*>(name.constData()),
                       std::size_t(name.size()));
        m_entries.push_back(e);
        place(m_entries.size() - 1);
    }

private:
    struct Entry {
        std::size_t hash = 0;
        std::size_t offset = 0;
        std::uint32_t length = 0;
        int line = 0;
    };
    void place(std::size_t i)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t at = m_entries[i].hash & mask;
        while (m_slots[at] != 0)
            at = (at + 1) & mask;
        m_slots[at] = static_cast<std::uint32_t>(i + 1);
    }
    void grow()
    {
        m_slots.assign(m_slots.size() * 2, 0);
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            place(i);
    }

    std::u16string m_chars;
    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_slots; // entry index + 1; 0 for an empty slot
};

// One import of a CSV file into a table, in its steps: the header, the rows of the file, then
// the rows stored and read back inside one write transaction.
class FileImport {
public:
    FileImport(ModelDatabase& db, Table table, const ImportOptions& options)
        : m_db(db), m_table(table), m_options(options), m_columns(columnsOf(table)),
          m_word(thing(table))
    {
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            m_columnIndex.insert(m_columns[i].name, i);
    }

    // Reads the file from the device's start; the device is read again from there when a busy
    // database makes the transaction start over.
    QResult<Imported> run(QIODevice& file);

private:
    // The text cannot be read: that one sentence is the whole report.
    void unreadable(const CsvText::Reader& reader) { refused() = {{0, {}, reader.problem()}}; }
    QList<Refusal>& refused() { return m_imported.refusals; }

    bool readHeader(CsvText::Reader& reader);
    std::optional<Pending> readRow(const CsvText::Record& record);
    bool refuseRepeatedName(int line, const QString& name);
    void prepareStatements();
    void storeWithLargeCache(qint64 fileSize);
    QResult<> store(bool& keep);
    QResult<> chooseRow(Pending& row, const ModelDatabase::StoredNames& stored, bool& storing);
    QResult<> writeRow(Pending& row, QSqlQuery& inserting, QSqlQuery& replacing);
    QResult<> checkChemicals();
    QResult<> checkPlants();
    void refuseUnless(int line, std::uint32_t named, const Result<>& checked);
    QString nameOf(std::uint32_t named) const;

    ModelDatabase& m_db;
    const Table m_table;
    const ImportOptions& m_options;
    const QList<Column> m_columns;
    const QString m_word; // "chemical" or "treatment plant"
    const QString m_nameColumn = QStringLiteral("Name");
    QHash<QString, qsizetype> m_columnIndex; // column name to its index in m_columns
    Imported m_imported;
    QResult<> m_stored; // the failure of the transaction

    // What the file holds: its header, its fields by column name and its names by look-alike
    // key with their lines. The rows themselves are read, checked and stored one at a time.
    QIODevice* m_file = nullptr;
    bool m_decimalComma = false;
    CsvText::Record m_header;
    QHash<QString, int> m_fieldOf;
    NameLines m_names;

    // The rows stored, to be read back and checked: the line, the row and the name.
    struct Written {
        qint64 rowid = 0;
        int line = 0;
        std::uint32_t named = 0; // index into m_names
        bool replaced = false;
    };
    std::vector<Written> m_written;

    // The statements and the columns they bind: a new row takes every column; a replaced row
    // keeps the descriptive texts and the optional inputs the file leaves out (a file of an
    // earlier export has none).
    QString m_insert, m_replace, m_nameOfRow;
    QList<qsizetype> m_every, m_replaced;
};

QResult<Imported> FileImport::run(QIODevice& file)
{
    m_file = &file;
    // The header is checked first; the rows are read inside the transaction, one record at a
    // time, so that only the names are held, never the file or its rows.
    {
        CsvText::Reader reader(file);
        m_decimalComma = reader.separator() == u';';
        if (!readHeader(reader))
            return m_imported;
    }
    prepareStatements();
    storeWithLargeCache(file.size());
    std::stable_sort(refused().begin(), refused().end(),
                     [](const Refusal& a, const Refusal& b) { return a.line < b.line; });
    return WithStatus(m_stored, m_imported);
}

// The header: every column known and named once, and a "Name" column; the columns the file
// leaves out. False when no row is to be read (the report is then complete).
bool FileImport::readHeader(CsvText::Reader& reader)
{
    if (!reader.next(m_header)) {
        if (!reader.problem().isEmpty())
            unreadable(reader);
        else
            refused().append({1, {}, QStringLiteral("The file is empty; it needs a header row.")});
        return false;
    }
    const QString quotedTable = u'"' + QString::fromLatin1(tableName(m_table)) + u'"';
    for (int i = 0; i < m_header.cells.size(); ++i) {
        const QString& name = m_header.cells[i];
        if (std::none_of(m_columns.begin(), m_columns.end(),
                         [&](const Column& c) { return c.name == name; }))
            refused().append(
                {m_header.line, ShownText::OneLine(name),
                 QStringLiteral("There is no such column in the table %1.").arg(quotedTable)});
        else if (m_fieldOf.contains(name))
            refused().append({m_header.line, name, QStringLiteral("The column is named twice.")});
        else
            m_fieldOf.insert(name, i);
    }
    if (!m_fieldOf.contains(m_nameColumn))
        refused().append(
            {m_header.line, m_nameColumn, QStringLiteral("The header has no column \"Name\".")});
    return refused().isEmpty();
}

// One row of the file: its fields read as their columns' types, every field its choices use
// given, its name tidy, valid and not already in the file. Nothing, with the refusals recorded,
// when the row fails one of these.
std::optional<Pending> FileImport::readRow(const CsvText::Record& record)
{
    const int line = record.line;
    // The row's name as the file gives it, for naming the row in its refusals.
    const auto nameField = m_fieldOf.constFind(m_nameColumn);
    const QString givenName = nameField != m_fieldOf.cend() && *nameField < record.cells.size()
                                  ? record.cells[*nameField]
                                  : QString();
    const auto refuse = [&](const QString& column, const QString& reason) {
        refused().append({line, column, reason, givenName});
    };
    if (record.cells.size() != m_header.cells.size()) {
        refuse({}, QStringLiteral("The row has %1 fields; the header has %2.")
                       .arg(record.cells.size())
                       .arg(m_header.cells.size()));
        return std::nullopt;
    }
    RowValues values(m_columnIndex, m_columns.size());
    bool readable = true;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        const auto field = m_fieldOf.constFind(c.name);
        if (field == m_fieldOf.cend())
            continue;
        QVariant value;
        const QString problem = readField(record.cells[*field], c, m_decimalComma, value);
        if (!problem.isEmpty()) {
            refuse(c.name, problem);
            readable = false;
        }
        values.set(i, std::move(value));
    }
    if (!readable)
        return std::nullopt;
    bool complete = true;
    for (const Column& c : m_columns) {
        if (!isUsed(m_table, c, values))
            continue;
        if (!m_fieldOf.contains(c.name)) {
            refuse(c.name,
                   QStringLiteral("The file has no such column, and this %1 uses it.").arg(m_word));
            complete = false;
        } else if (c.kind != Kind::Text && values.value(c.name).isNull()) {
            refuse(c.name, QStringLiteral("The field is empty, and this %1 uses it.").arg(m_word));
            complete = false;
        }
    }
    if (!complete)
        return std::nullopt;

    // Names are stored tidy (NameRules): white space trimmed and collapsed.
    const QString name = NameRules::Tidy(values.value(m_nameColumn).toString());
    if (const QResult<> allowed = NameRules::Check(name); !allowed) {
        refuse(m_nameColumn, allowed.message());
        return std::nullopt;
    }
    values.insert(m_nameColumn, name);
    if (refuseRepeatedName(line, name))
        return std::nullopt;
    return pendingRow(line, name, values.take(), m_columns);
}

// A name that is the same name as one on an earlier line, or reads like it, is refused; a new
// name is remembered with its line.
bool FileImport::refuseRepeatedName(int line, const QString& name)
{
    const QString lookAlike = NameRules::LookAlikeKey(name);
    const std::optional<std::uint32_t> earlier = m_names.find(lookAlike);
    if (!earlier) {
        m_names.add(lookAlike, name, line);
        return false;
    }
    const QString earlierName = m_names.name(*earlier);
    const int earlierLine = m_names.line(*earlier);
    refused().append(
        {line, m_nameColumn,
         NameRules::Key(name) == NameRules::Key(earlierName)
             ? QStringLiteral("The name \"%1\" is already on line %2 (names that differ only in "
                              "letter case, spacing, character width or invisible characters "
                              "are the same name).")
                   .arg(NameRules::Shown(name))
                   .arg(earlierLine)
             : QStringLiteral("The name \"%1\" reads like \"%2\" on line %3 but is written with "
                              "letters of another alphabet.")
                   .arg(NameRules::Shown(name), NameRules::Shown(earlierName))
                   .arg(earlierLine),
         name});
    return true;
}

void FileImport::prepareStatements()
{
    m_insert = DbSchema::insertStatement(tableName(m_table), namesOf(m_columns));
    QStringList sets;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        m_every << i;
        if ((m_columns[i].descriptive || m_columns[i].optional) &&
            !m_fieldOf.contains(m_columns[i].name))
            continue;
        m_replaced << i;
        sets << DbSchema::quoted(m_columns[i].name) + QLatin1String(" = ?");
    }
    m_replace = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                    .arg(DbSchema::quoted(tableName(m_table)), sets.join(QLatin1String(", ")));
    m_nameOfRow = QStringLiteral("SELECT \"Name\" FROM %1 WHERE rowid = ?")
                      .arg(DbSchema::quoted(tableName(m_table)));
}

// Inside one write transaction, so that no other writer can store a name between the check and
// the write: each row is looked up by its name in lower case, then the rows that may be stored
// are written, read back as the program reads them and checked with the dialog's entry rules.
// Any refusal (or a dry run) rolls the whole file back, so a refused file stores nothing and its
// report is complete.
void FileImport::storeWithLargeCache(qint64 fileSize)
{
    // A large file changes many pages of the table and its indexes: a page cache that holds
    // them (up to 8 MB) spares writing each out and reading it back many times before the
    // commit. The connection's own size is put back afterwards.
    QSqlQuery cache = m_db.prepare(QStringLiteral("PRAGMA cache_size"));
    const QVariant ownCacheSize =
        cache.exec() && cache.next() ? cache.value(0) : QVariant(qlonglong{-2000});
    cache.finish();
    // About a row in every hundred bytes of the file.
    const qlonglong importCacheKiB = std::min<qlonglong>(8192, 64 + fileSize / 400);
    m_db.prepare(QStringLiteral("PRAGMA cache_size = -%1").arg(importCacheKiB)).exec();
    const ModelDatabase::Work work = [this](bool& keep) { return store(keep); };
    // A dry run is a rehearsal, which also works on a file open for reading only.
    m_stored = m_options.dryRun ? m_db.rehearsal(work) : m_db.transaction(work);
    m_db.prepare(QStringLiteral("PRAGMA cache_size = %1").arg(ownCacheSize.toLongLong())).exec();
}

// The work of the transaction; a busy file runs it again from the start, the file read again
// from its first line. Each row of the file is read and checked, matched against the stored
// names and stored at once; the rows stored are then read back and checked.
QResult<> FileImport::store(bool& keep)
{
    refused().clear();
    m_imported.added = m_imported.replaced = 0;
    m_names.clear();
    m_written.clear();
    const auto stored = m_db.storedNames(tableName(m_table));
    if (!stored)
        return stored.error();
    if (!m_file->seek(0))
        return QFailure{QStringLiteral("The file cannot be read: %1.").arg(m_file->errorString())};
    CsvText::Reader reader(*m_file);
    CsvText::Record record;
    reader.next(record); // the header, checked before
    QSqlQuery inserting = m_db.prepare(m_insert);
    QSqlQuery replacing;
    while (reader.next(record)) {
        std::optional<Pending> row = readRow(record);
        if (!row)
            continue;
        bool storing = false;
        if (const QResult<> chosen = chooseRow(*row, *stored, storing); !chosen.ok())
            return chosen;
        if (!storing)
            continue;
        if (const QResult<> written = writeRow(*row, inserting, replacing); !written.ok())
            return written;
    }
    if (!reader.problem().isEmpty()) {
        unreadable(reader);
        keep = false;
        return QResult<>();
    }
    const QResult<> checked = m_table == Table::Chemicals ? checkChemicals() : checkPlants();
    if (!checked.ok())
        return checked;
    keep = refused().isEmpty() && !m_options.dryRun;
    return QResult<>();
}

// Whether the row may be stored: matched against the stored names as a single write would be
// (the names are read once); a name that reads like a stored one is refused, and so is a stored
// name unless the file updates (never the reference plant).
QResult<> FileImport::chooseRow(Pending& row, const ModelDatabase::StoredNames& stored,
                                bool& storing)
{
    storing = false;
    const ModelDatabase::NameMatch found = stored.match(row.name);
    row.rowid = found.sameRow;
    if (!row.rowid && !found.readsLike.isEmpty()) {
        refused().append({row.line, m_nameColumn,
                          NameRules::ReadsLikeSentence(row.name, found.readsLike), row.name});
        return QResult<>();
    }
    if (row.rowid) {
        QSqlQuery q = m_db.prepare(m_nameOfRow);
        q.addBindValue(*row.rowid);
        QResult<> read;
        QString storedName = row.name;
        if (m_db.execute(q, read) && m_db.nextRow(q, read))
            storedName = q.value(0).toString();
        if (!read.ok())
            return read;
        if (!m_options.update) {
            refused().append({row.line, m_nameColumn,
                              QStringLiteral("A %1 named \"%2\" is already stored; %3")
                                  .arg(m_word, NameRules::Shown(storedName), m_options.updateHint),
                              row.name});
            return QResult<>();
        }
        if (m_table == Table::Plants && modDBTreatOps::IsProtectedPlantName(storedName)) {
            refused().append({row.line, m_nameColumn,
                              QStringLiteral("The treatment plant \"Original System\" is "
                                             "the program's reference and is never "
                                             "replaced."),
                              row.name});
            return QResult<>();
        }
    }
    storing = true;
    return QResult<>();
}

// Adds or replaces the row; each statement is prepared once and run for every row.
QResult<> FileImport::writeRow(Pending& row, QSqlQuery& inserting, QSqlQuery& replacing)
{
    if (row.rowid && replacing.lastQuery().isEmpty())
        replacing = m_db.prepare(m_replace);
    QSqlQuery& q = row.rowid ? replacing : inserting;
    row.bind(q, m_columns, row.rowid ? m_replaced : m_every);
    if (row.rowid)
        q.bindValue(static_cast<int>(m_replaced.size()), *row.rowid);
    if (!q.exec())
        return m_db.writeFailure(q.lastError());
    ++(row.rowid ? m_imported.replaced : m_imported.added);
    Written w;
    w.line = row.line;
    w.named = m_names.size() - 1; // the row's name was the last one remembered
    w.replaced = row.rowid.has_value();
    w.rowid = row.rowid ? *row.rowid : q.lastInsertId().toLongLong();
    m_written.push_back(w);
    q.finish();
    return QResult<>();
}

QString FileImport::nameOf(std::uint32_t named) const
{
    return m_names.name(named);
}

void FileImport::refuseUnless(int line, std::uint32_t named, const Result<>& checked)
{
    if (!checked.ok())
        refused().append({line, QString::fromStdString(checked.field()),
                          QString::fromStdString(checked.message()), nameOf(named)});
}

// The chemicals added are read back in one sweep of the table from the first of them, in the
// order of their rows; a replaced row, or an added one that the sweep does not meet, is read by
// its row.
QResult<> FileImport::checkChemicals()
{
    modDBChemOps::ChemicalRowReader chemicals(m_db);
    std::vector<const Written*> added, single;
    for (const Written& row : m_written)
        (row.replaced ? single : added).push_back(&row);
    std::sort(added.begin(), added.end(),
              [](const Written* a, const Written* b) { return a->rowid < b->rowid; });
    std::size_t next = 0;
    QResult<> read;
    if (!added.empty()) {
        const QResult<> swept = chemicals.readFrom(
            added.front()->rowid, [&](qint64 rowid, QResult<ChemicalRecord>&& chem) {
                while (next < added.size() && added[next]->rowid < rowid)
                    single.push_back(added[next++]);
                if (next < added.size() && added[next]->rowid == rowid) {
                    if (!chem) {
                        read = chem.error();
                        return false;
                    }
                    const Written& row = *added[next++];
                    refuseUnless(row.line, row.named, modRecordCheck::CheckChemical(*chem));
                }
                return next < added.size();
            });
        if (!swept.ok())
            return swept;
        if (!read.ok())
            return read;
    }
    single.insert(single.end(), added.begin() + static_cast<std::ptrdiff_t>(next), added.end());
    for (const Written* row : single) {
        const Result<> checked = checkChemical(chemicals, row->rowid, read);
        if (!read.ok())
            return read;
        refuseUnless(row->line, row->named, checked);
    }
    return QResult<>();
}

// A plant is read back by its row.
QResult<> FileImport::checkPlants()
{
    for (const Written& row : m_written) {
        QResult<> status;
        const Result<> checked = checkStoredPlant(m_db, row.rowid, status);
        if (!status.ok())
            return status;
        refuseUnless(row.line, row.named, checked);
    }
    return QResult<>();
}

} // namespace

QResult<Imported> ImportTable(ModelDatabase& db, Table table, const QByteArray& csv,
                              const ImportOptions& options)
{
    QBuffer buffer;
    buffer.setData(csv);
    buffer.open(QIODevice::ReadOnly);
    return FileImport(db, table, options).run(buffer);
}

QResult<Imported> ImportTable(ModelDatabase& db, Table table, QIODevice& file,
                              const ImportOptions& options)
{
    return FileImport(db, table, options).run(file);
}

} // namespace TableTransfer
