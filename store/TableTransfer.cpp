// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/TableTransfer.h"

#include "core/CsvText.h"
#include "core/NameRules.h"
#include "core/NumberText.h"
#include "model/modRecordCheck.h"
#include "store/DbSchema.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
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

// The table's columns in file order; the descriptive texts last, when texts is set (a file of
// the first layout, read as it is, has none).
QList<Column> columnsOf(Table table, bool texts = true)
{
    QList<Column> columns;
    if (table == Table::Chemicals) {
        for (const auto& c : DbSchema::ChemicalColumns)
            columns.append({QString::fromLatin1(c.column), kindOf(c), -1, &c});
        if (texts)
            for (const auto& c : DbSchema::ChemicalTextColumns)
                columns.append({QString::fromLatin1(c.column), Kind::Text, -1, nullptr, true});
        return columns;
    }
    for (const auto& c : DbSchema::SystemColumns)
        columns.append({QString::fromLatin1(c.column), kindOf(c), -1, &c});
    for (int t = 0; t < DbSchema::StoredTanks; ++t) {
        for (int p = 0; p < int(DbSchema::TankColumnPrefixes.size()); ++p)
            columns.append({DbSchema::tankColumn(p, t), kindOf(DbSchema::TankColumnPrefixes[p]), t,
                            &DbSchema::TankColumnPrefixes[p]});
    }
    if (texts)
        for (const auto& c : DbSchema::SystemTextColumns)
            columns.append({QString::fromLatin1(c.column), Kind::Text, -1, nullptr, true});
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
    if (c.descriptive || !c.field)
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
    const auto quoted = [&text] { return u'"' + text + u'"'; };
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
modRecordCheck::RecordOutcome checkStored(ModelDatabase& db, Table table, const QString& name,
                                          DbStatus& status)
{
    // A stored value that is not what its column holds refuses the row, as the entry rules do.
    const auto impossible = [&status](const DbStatus& read) {
        status = DbStatus::success();
        modRecordCheck::RecordOutcome refused;
        refused.ok = false;
        refused.message = read.message.toStdString();
        return refused;
    };
    if (table == Table::Chemicals) {
        const auto chem = modDBChemOps::LoadChemical(db, name);
        if (chem.impossibleValue)
            return impossible(chem.status);
        status = chem.status;
        return modRecordCheck::CheckChemical(chem.value);
    }
    const auto plant = modDBTreatOps::LoadSystem(db, name);
    if (plant.impossibleValue)
        return impossible(plant.status);
    status = plant.status;
    return modRecordCheck::CheckPlant(plant.value);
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
            if (columns[i].kind == Kind::Real)
                q.bindValue(at++, std::isnan(v) ? QVariant() : QVariant(v));
            else
                q.bindValue(at++, std::isnan(v) ? QVariant() : QVariant(static_cast<int>(v)));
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
modRecordCheck::RecordOutcome checkChemical(modDBChemOps::ChemicalRowReader& reader, qint64 rowid,
                                            DbStatus& status)
{
    const auto chem = reader.read(rowid);
    status = chem.status;
    return modRecordCheck::CheckChemical(chem.value);
}

} // namespace

QString RefusalText(const Refusal& refusal)
{
    QString text;
    if (refusal.line > 0)
        text += QStringLiteral("line %1").arg(refusal.line);
    if (refusal.line > 0 && !refusal.column.isEmpty())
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
DbStatus exportRows(ModelDatabase& db, Table table, QByteArray& csv, int* rows,
                    const std::function<bool(const QString&)>& wanted)
{
    const QList<Column> columns = columnsOf(table, db.hasTextColumns());
    QSqlQuery q = db.prepare(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
            .arg(DbSchema::columnNames(namesOf(columns)), DbSchema::quoted(tableName(table))));
    DbStatus status;
    if (!db.execute(q, status))
        return status;
    QString text = CsvText::row(namesOf(columns));
    int count = 0;
    while (db.nextRow(q, status) && db.checkStoredName(q.value(0), tableName(table), status)) {
        if (wanted && !wanted(q.value(0).toString()))
            continue;
        QStringList cells;
        for (int i = 0; i < columns.size(); ++i)
            cells << storedText(q.value(i), columns[i].kind);
        text += CsvText::row(cells);
        ++count;
    }
    if (!status.ok)
        return status;
    csv = text.toUtf8();
    if (rows)
        *rows = count;
    return {};
}

} // namespace

DbStatus ExportTable(ModelDatabase& db, Table table, QByteArray& csv, int* rows)
{
    return exportRows(db, table, csv, rows, {});
}

DbRead<QStringList> MissingNames(ModelDatabase& db, ModelDatabase& source, Table table)
{
    DbRead<QStringList> missing;
    const auto names = source.names(tableName(table));
    if (!names.status.ok) {
        missing.status = names.status;
        return missing;
    }
    const auto stored = db.storedNames(tableName(table));
    if (!stored.status.ok) {
        missing.status = stored.status;
        return missing;
    }
    for (const QString& name : names.value) {
        const ModelDatabase::NameMatch match = stored.value.match(name);
        if (!match.sameRow && match.readsLike.isEmpty())
            missing.value << name;
    }
    return missing;
}

ImportResult AddMissingRows(ModelDatabase& db, ModelDatabase& source, Table table, bool dryRun)
{
    ImportResult result;
    const auto missing = MissingNames(db, source, table);
    if (!missing.status.ok) {
        result.status = missing.status;
        return result;
    }
    if (missing.value.isEmpty())
        return result;
    const QSet<QString> wanted(missing.value.begin(), missing.value.end());
    QByteArray csv;
    result.status = exportRows(source, table, csv, nullptr,
                               [&](const QString& name) { return wanted.contains(name); });
    if (!result.status.ok)
        return result;
    ImportOptions options;
    options.dryRun = dryRun;
    return ImportTable(db, table, csv, options);
}

ImportResult ImportTable(ModelDatabase& db, Table table, const QByteArray& csv,
                         const ImportOptions& options)
{
    ImportResult result;
    QList<Refusal>& refused = result.refusals;
    const QList<Column> columns = columnsOf(table);
    const QString word = thing(table);
    const QString quotedTable = u'"' + QString::fromLatin1(tableName(table)) + u'"';

    // The file is read one record at a time, so that only the rows' values are held, never all
    // of its cells at once.
    CsvText::Reader reader(csv);
    const QChar separator = reader.separator();
    // The text cannot be read: that one sentence is the whole report.
    const auto unreadable = [&] {
        refused = {{0, {}, reader.problem()}};
        return result;
    };
    CsvText::Record header;
    if (!reader.next(header)) {
        if (!reader.problem().isEmpty())
            return unreadable();
        refused.append({1, {}, QStringLiteral("The file is empty; it needs a header row.")});
        return result;
    }

    // The header: every column known and named once; the columns the file leaves out.
    QHash<QString, int> fieldOf; // column name to field index
    for (int i = 0; i < header.cells.size(); ++i) {
        const QString& name = header.cells[i];
        if (std::none_of(columns.begin(), columns.end(),
                         [&](const Column& c) { return c.name == name; }))
            refused.append(
                {header.line, name,
                 QStringLiteral("There is no such column in the table %1.").arg(quotedTable)});
        else if (fieldOf.contains(name))
            refused.append({header.line, name, QStringLiteral("The column is named twice.")});
        else
            fieldOf.insert(name, i);
    }
    if (!fieldOf.contains(QStringLiteral("Name")))
        refused.append({header.line, QStringLiteral("Name"),
                        QStringLiteral("The header has no column \"Name\".")});
    if (!refused.isEmpty())
        return result;

    QHash<QString, qsizetype> columnIndex;
    for (qsizetype i = 0; i < columns.size(); ++i)
        columnIndex.insert(columns[i].name, i);
    QList<Pending> pending;
    struct NamedLine {
        int line;
        QString name;
    };
    QHash<QString, NamedLine> lineOfName; // names of the file by look-alike key, to their line
    // About a row a line: room for them at once rather than growing by copies.
    const qsizetype lines = csv.count('\n');
    pending.reserve(lines);
    lineOfName.reserve(lines);
    CsvText::Record record;
    while (reader.next(record)) {
        const int line = record.line;
        const auto refuse = [&](const QString& column, const QString& reason) {
            refused.append({line, column, reason});
        };
        if (record.cells.size() != header.cells.size()) {
            refuse({}, QStringLiteral("The row has %1 fields; the header has %2.")
                           .arg(record.cells.size())
                           .arg(header.cells.size()));
            continue;
        }
        RowValues values(columnIndex, columns.size());
        bool readable = true;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const Column& c = columns[i];
            const auto field = fieldOf.constFind(c.name);
            if (field == fieldOf.cend())
                continue;
            QVariant value;
            const QString problem = readField(record.cells[*field], c, separator == u';', value);
            if (!problem.isEmpty()) {
                refuse(c.name, problem);
                readable = false;
            }
            values.set(i, std::move(value));
        }
        if (!readable)
            continue;
        bool complete = true;
        for (const Column& c : columns) {
            if (!isUsed(table, c, values))
                continue;
            if (!fieldOf.contains(c.name)) {
                refuse(
                    c.name,
                    QStringLiteral("The file has no such column, and this %1 uses it.").arg(word));
                complete = false;
            } else if (c.kind != Kind::Text && values.value(c.name).isNull()) {
                refuse(c.name,
                       QStringLiteral("The field is empty, and this %1 uses it.").arg(word));
                complete = false;
            }
        }
        if (!complete)
            continue;

        // Names are stored tidy (NameRules): white space trimmed and collapsed.
        const QString nameColumn = QStringLiteral("Name");
        const QString name = NameRules::Tidy(values.value(nameColumn).toString());
        if (const QString problem = NameRules::Problem(name); !problem.isEmpty()) {
            refuse(nameColumn, problem);
            continue;
        }
        values.insert(nameColumn, name);
        const QString lookAlike = NameRules::LookAlikeKey(name);
        if (const auto earlier = lineOfName.constFind(lookAlike); earlier != lineOfName.cend()) {
            refuse(nameColumn,
                   NameRules::Key(name) == NameRules::Key(earlier->name)
                       ? QStringLiteral("The name \"%1\" is already on line %2 (names that differ "
                                        "only in letter case, spacing or character width are the "
                                        "same name).")
                             .arg(NameRules::Shown(name))
                             .arg(earlier->line)
                       : QStringLiteral("The name \"%1\" reads like \"%2\" on line %3 but is "
                                        "written with letters of another alphabet.")
                             .arg(NameRules::Shown(name), NameRules::Shown(earlier->name))
                             .arg(earlier->line));
            continue;
        }
        lineOfName.insert(lookAlike, {line, name});

        pending.append(pendingRow(line, name, values.take(), columns));
    }
    if (!reader.problem().isEmpty())
        return unreadable();

    // Inside one write transaction, so that no other writer can store a name between the check
    // and the write: each row is looked up by its name in lower case, then the rows that may be
    // stored are written, read back as the program reads them and checked with the dialog's
    // entry rules. Any refusal (or a dry run) rolls the whole file back, so a refused file
    // stores nothing and its report is complete.
    const QList<Refusal> fileRefusals = refused;
    const QStringList names = namesOf(columns);
    const QString insert = DbSchema::insertStatement(tableName(table), names);
    // A new row takes every column; a replaced row keeps the descriptive texts the file leaves
    // out (a file of an earlier export has none).
    QList<qsizetype> every, replaced;
    QStringList sets;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        every << i;
        if (columns[i].descriptive && !fieldOf.contains(columns[i].name))
            continue;
        replaced << i;
        sets << DbSchema::quoted(columns[i].name) + QLatin1String(" = ?");
    }
    const QString replace =
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
            .arg(DbSchema::quoted(tableName(table)), sets.join(QLatin1String(", ")));
    const QString nameOfRow = QStringLiteral("SELECT \"Name\" FROM %1 WHERE rowid = ?")
                                  .arg(DbSchema::quoted(tableName(table)));
    const QString nameColumn = QStringLiteral("Name");
    // A large file changes many pages of the table and its indexes: a page cache that holds
    // them (up to 8 MB) spares writing each out and reading it back many times before the
    // commit. The connection's own size is put back afterwards.
    QSqlQuery cache = db.prepare(QStringLiteral("PRAGMA cache_size"));
    const QVariant ownCacheSize =
        cache.exec() && cache.next() ? cache.value(0) : QVariant(qlonglong{-2000});
    cache.finish();
    const qlonglong importCacheKiB = std::min<qlonglong>(8192, 64 + pending.size() / 4);
    db.prepare(QStringLiteral("PRAGMA cache_size = -%1").arg(importCacheKiB)).exec();
    const ModelDatabase::Work work = [&](bool& keep) {
        // A busy file runs this again from the start.
        refused = fileRefusals;
        result.added = result.replaced = 0;
        QList<Pending*> storing;
        // The stored names are read once, each row matched against them as a single write
        // would be; each statement is prepared once and run for every row.
        const auto stored = db.storedNames(tableName(table));
        if (!stored.status.ok)
            return stored.status;
        for (Pending& row : pending) {
            const ModelDatabase::NameMatch found = stored.value.match(row.name);
            row.rowid = found.sameRow;
            if (!row.rowid && !found.readsLike.isEmpty()) {
                refused.append({row.line, nameColumn,
                                NameRules::ReadsLikeSentence(row.name, found.readsLike)});
                continue;
            }
            if (row.rowid) {
                QSqlQuery q = db.prepare(nameOfRow);
                q.addBindValue(*row.rowid);
                DbStatus read;
                QString stored = row.name;
                if (db.execute(q, read) && db.nextRow(q, read))
                    stored = q.value(0).toString();
                if (!read.ok)
                    return read;
                if (!options.update) {
                    refused.append({row.line, nameColumn,
                                    QStringLiteral("A %1 named \"%2\" is already stored; %3")
                                        .arg(word, stored, options.updateHint)});
                    continue;
                }
                if (table == Table::Plants && modDBTreatOps::IsProtectedPlantName(stored)) {
                    refused.append({row.line, nameColumn,
                                    QStringLiteral("The treatment plant \"Original System\" is "
                                                   "the program's reference and is never "
                                                   "replaced.")});
                    continue;
                }
            }
            storing << &row;
        }
        QSqlQuery inserting = db.prepare(insert);
        QSqlQuery replacing;
        for (Pending* row : storing) {
            if (row->rowid && replacing.lastQuery().isEmpty())
                replacing = db.prepare(replace);
            QSqlQuery& q = row->rowid ? replacing : inserting;
            row->bind(q, columns, row->rowid ? replaced : every);
            if (row->rowid)
                q.bindValue(static_cast<int>(replaced.size()), *row->rowid);
            if (!q.exec())
                return db.writeFailure(q.lastError());
            ++(row->rowid ? result.replaced : result.added);
            if (!row->rowid)
                row->stored = q.lastInsertId().toLongLong();
            q.finish();
        }
        const auto refuseUnless = [&](const Pending& row,
                                      const modRecordCheck::RecordOutcome& checked) {
            if (!checked.ok)
                refused.append({row.line, QString::fromStdString(checked.column),
                                QString::fromStdString(checked.message)});
        };
        // The rows still to read back and check.
        std::vector<const Pending*> unchecked(storing.begin(), storing.end());
        if (table == Table::Chemicals) {
            modDBChemOps::ChemicalRowReader chemicals(db);
            // The chemicals added are read back in one sweep of the table from the first of
            // them, in the order of their rows; a replaced row, or an added one that the sweep
            // does not meet, is read by its row.
            std::vector<const Pending*> added, single;
            for (const Pending* row : unchecked)
                (row->rowid ? single : added).push_back(row);
            std::sort(added.begin(), added.end(),
                      [](const Pending* a, const Pending* b) { return a->stored < b->stored; });
            std::size_t next = 0;
            DbStatus read;
            if (!added.empty()) {
                const DbStatus swept = chemicals.readFrom(
                    added.front()->stored, [&](qint64 rowid, DbRead<ChemicalRecord>&& chem) {
                        while (next < added.size() && added[next]->stored < rowid)
                            single.push_back(added[next++]);
                        if (next < added.size() && added[next]->stored == rowid) {
                            if (!chem.status.ok) {
                                read = chem.status;
                                return false;
                            }
                            refuseUnless(*added[next++], modRecordCheck::CheckChemical(chem.value));
                        }
                        return next < added.size();
                    });
                if (!swept.ok)
                    return swept;
                if (!read.ok)
                    return read;
            }
            single.insert(single.end(), added.begin() + static_cast<std::ptrdiff_t>(next),
                          added.end());
            for (const Pending* row : single) {
                const modRecordCheck::RecordOutcome checked =
                    checkChemical(chemicals, row->rowid ? *row->rowid : row->stored, read);
                if (!read.ok)
                    return read;
                refuseUnless(*row, checked);
            }
            unchecked.clear();
        }
        for (const Pending* row : unchecked) {
            // A plant is read back by its name.
            DbStatus status;
            const modRecordCheck::RecordOutcome checked = checkStored(db, table, row->name, status);
            if (!status.ok)
                return status;
            refuseUnless(*row, checked);
        }
        keep = refused.isEmpty() && !options.dryRun;
        return DbStatus::success();
    };
    // A dry run is a rehearsal, which also works on a file open for reading only.
    result.status = options.dryRun ? db.rehearsal(work) : db.transaction(work);
    db.prepare(QStringLiteral("PRAGMA cache_size = %1").arg(ownCacheSize.toLongLong())).exec();
    std::stable_sort(refused.begin(), refused.end(),
                     [](const Refusal& a, const Refusal& b) { return a.line < b.line; });
    return result;
}

} // namespace TableTransfer
