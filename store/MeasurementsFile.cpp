// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/MeasurementsFile.h"

#include "core/CsvText.h"
#include "core/InputFile.h"
#include "core/NameRules.h"
#include "core/NumberText.h"
#include "core/ShownText.h"
#include "store/StoredInputs.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace MeasurementsFile {

namespace {

using TableTransfer::Refusal;

enum ColumnIndex {
    ColChemical,
    ColPlant,
    ColSample,
    ColInfluent,
    ColEffluent,
    ColRemoval,
    ColSludge,
    ColTemperature,
    ColSource
};

QString column(int c)
{
    return QLatin1String(Columns[std::size_t(c)]);
}

class Checker {
public:
    Checker(const CsvText::Record& record, const QHash<int, int>& fieldOf, bool decimalComma,
            QList<Refusal>& refusals)
        : m_record(record), m_fieldOf(fieldOf), m_decimalComma(decimalComma), m_refusals(refusals)
    {
    }

    QString text(int c) const
    {
        const auto at = m_fieldOf.constFind(c);
        return at == m_fieldOf.cend() ? QString() : m_record.cells.value(*at);
    }

    void refuse(int c, const QString& reason)
    {
        m_refusals.append(
            {m_record.line, c < 0 ? QString() : column(c), reason, text(ColChemical)});
        m_ok = false;
    }

    // A number of the column, empty when the field is; refused when it is not a number.
    std::optional<double> number(int c)
    {
        QString written = text(c).trimmed();
        if (written.isEmpty())
            return std::nullopt;
        if (m_decimalComma && written.count(u',') == 1 && !written.contains(u'.'))
            written.replace(u',', u'.');
        double value = 0;
        if (NumberText::CheckEntryText(written, InputFields::EntryRule::Any, &value) !=
            NumberText::EntryCheck::Passed) {
            refuse(c, QStringLiteral("The value \"%1\" is not a number.")
                          .arg(ShownText::OneLine(text(c))));
            return std::nullopt;
        }
        return value;
    }

    QString name(int c)
    {
        const QString name = NameRules::Tidy(text(c));
        if (const QResult<> allowed = NameRules::Check(name); !allowed)
            refuse(c, allowed.message());
        return name;
    }

    bool ok() const { return m_ok; }

private:
    const CsvText::Record& m_record;
    const QHash<int, int>& m_fieldOf;
    bool m_decimalComma;
    QList<Refusal>& m_refusals;
    bool m_ok = true;
};

QString shown(double value)
{
    return NumberText::FormatForDisplay(value);
}

std::optional<Row> readRow(const CsvText::Record& record, const QHash<int, int>& fieldOf,
                           int headerSize, bool decimalComma, QList<Refusal>& refusals)
{
    Checker check(record, fieldOf, decimalComma, refusals);
    if (record.cells.size() != headerSize) {
        check.refuse(-1, QStringLiteral("The row has %1 fields; the header has %2.")
                             .arg(record.cells.size())
                             .arg(headerSize));
        return std::nullopt;
    }
    Row row;
    row.line = record.line;
    row.cells = record.cells;
    row.chemical = check.name(ColChemical);
    row.plant = check.name(ColPlant);
    row.sample = check.text(ColSample).trimmed();
    row.source = check.text(ColSource).trimmed();
    row.influent_gm3 = check.number(ColInfluent);
    row.effluent_gm3 = check.number(ColEffluent);
    const std::optional<double> removal = check.number(ColRemoval);
    row.sludge_mgkgVSS = check.number(ColSludge);
    row.temperature_C = check.number(ColTemperature);
    if (!check.ok())
        return std::nullopt;

    for (const auto& [c, value] : {std::pair{int(ColInfluent), row.influent_gm3},
                                   std::pair{int(ColEffluent), row.effluent_gm3}}) {
        if (value && !(*value > 0))
            check.refuse(c, QStringLiteral("The concentration is %1; it must be above zero.")
                                .arg(shown(*value)));
    }
    if (row.influent_gm3.has_value() != row.effluent_gm3.has_value())
        check.refuse(row.influent_gm3 ? ColEffluent : ColInfluent,
                     QStringLiteral("The field is empty: a removal from concentrations needs "
                                    "both the influent and the effluent."));
    if (removal && (*removal < -100 || *removal > 100))
        check.refuse(ColRemoval, QStringLiteral("The removal is %1 %; it must be from -100 to 100.")
                                     .arg(shown(*removal)));
    if (!removal && !row.influent_gm3 && !row.effluent_gm3)
        check.refuse(-1, QStringLiteral("The row gives no removal: give influent_g_m3 and "
                                        "effluent_g_m3, or removal_pct."));
    if (row.sludge_mgkgVSS && !(*row.sludge_mgkgVSS > 0))
        check.refuse(ColSludge, QStringLiteral("The concentration is %1; it must be above zero.")
                                    .arg(shown(*row.sludge_mgkgVSS)));
    if (row.temperature_C &&
        !InputFields::Passes(InputFields::EntryRule::WaterTemperature, *row.temperature_C))
        check.refuse(ColTemperature,
                     QStringLiteral("The temperature is %1 \u00B0C; it must be from 0 to 40.")
                         .arg(shown(*row.temperature_C)));
    if (!check.ok())
        return std::nullopt;
    if (row.influent_gm3) {
        row.removal_pct = 100.0 * (1.0 - *row.effluent_gm3 / *row.influent_gm3);
        if (removal && std::fabs(*removal - row.removal_pct) > 0.5)
            check.refuse(ColRemoval,
                         QStringLiteral("The removal is %1 %, but the concentrations give %2 %; "
                                        "they must agree within 0.5 percentage points.")
                             .arg(shown(*removal), shown(row.removal_pct)));
    } else {
        row.removal_pct = *removal;
    }
    if (!check.ok())
        return std::nullopt;
    return row;
}

} // namespace

Table Parse(const QByteArray& bytes)
{
    Table table;
    CsvText::Reader reader(bytes);
    const bool decimalComma = reader.separator() == u';';
    CsvText::Record header;
    if (!reader.next(header)) {
        table.refusals.append({reader.problem().isEmpty() ? 1 : 0,
                               {},
                               reader.problem().isEmpty()
                                   ? QStringLiteral("The file is empty; it needs a header row.")
                                   : reader.problem()});
        return table;
    }
    table.header = header.cells;
    QHash<int, int> fieldOf;
    for (int i = 0; i < header.cells.size(); ++i) {
        const QString& name = header.cells[i];
        const auto known = std::find_if(Columns.begin(), Columns.end(),
                                        [&](const char* c) { return name == QLatin1String(c); });
        if (known == Columns.end()) {
            table.refusals.append({header.line, ShownText::OneLine(name),
                                   QStringLiteral("There is no such column in a measurements "
                                                  "file.")});
            continue;
        }
        const int c = int(known - Columns.begin());
        if (fieldOf.contains(c))
            table.refusals.append(
                {header.line, name, QStringLiteral("The column is named twice.")});
        else
            fieldOf.insert(c, i);
    }
    for (int c : {int(ColChemical), int(ColPlant)}) {
        if (!fieldOf.contains(c))
            table.refusals.append(
                {header.line, column(c),
                 QStringLiteral("The header has no column \"%1\".").arg(column(c))});
    }
    if (!table.refusals.isEmpty())
        return table;
    CsvText::Record record;
    while (reader.next(record)) {
        if (std::optional<Row> row =
                readRow(record, fieldOf, int(header.cells.size()), decimalComma, table.refusals))
            table.rows.append(std::move(*row));
    }
    if (!reader.problem().isEmpty())
        table.refusals = {{0, {}, reader.problem()}};
    else if (table.rows.isEmpty() && table.refusals.isEmpty())
        table.refusals.append({header.line, {}, QStringLiteral("The file holds no rows.")});
    return table;
}

QResult<Table> Read(const QString& path)
{
    QResult<QByteArray> bytes = InputFile::Read(path, QStringLiteral("measurements file"));
    if (!bytes)
        return bytes.error();
    return Parse(*bytes);
}

Stored LoadStored(ModelDatabase& db, const Table& table)
{
    Stored stored;
    QHash<QString, std::size_t> chemicalIndex, plantIndex;
    // What refuses a name, once per name; "" when it is computed.
    QHash<QString, QString> chemicalRefusal, plantRefusal;
    const auto load = [&db, &stored](const QString& name, auto& index, auto& refusalOf,
                                     auto& records, auto loader, const char* what) {
        if (index.contains(name))
            return index.value(name);
        const auto loaded = loader(db, name, nullptr);
        QString refusal;
        if (loaded.refusal == StoredInputs::Refusal::Database && stored.status.ok())
            stored.status = loaded.status;
        if (loaded.refusal == StoredInputs::Refusal::NotStored)
            refusal = QStringLiteral("No %1 of this name is stored.").arg(QLatin1String(what));
        else if (loaded.refusal != StoredInputs::Refusal::None)
            refusal = loaded.status.ok() ? QString() : loaded.status.message();
        if (refusal.isEmpty() && !loaded.prepared.ready())
            refusal = StoredInputs::RefusedSentence(what, name, loaded.prepared.problem);
        refusalOf.insert(name, refusal);
        index.insert(name, records.size());
        records.push_back(loaded.prepared.record);
        return records.size() - 1;
    };
    for (const Row& row : table.rows) {
        const std::size_t c = load(row.chemical, chemicalIndex, chemicalRefusal, stored.chemicals,
                                   StoredInputs::LoadChemical, "chemical");
        const std::size_t p = load(row.plant, plantIndex, plantRefusal, stored.plants,
                                   StoredInputs::LoadPlant, "treatment plant");
        if (!stored.status.ok())
            return stored;
        stored.ofRow.emplace_back(c, p);
        if (const QString why = chemicalRefusal.value(row.chemical); !why.isEmpty())
            stored.refusals.append({row.line, column(ColChemical), why, row.chemical});
        if (const QString why = plantRefusal.value(row.plant); !why.isEmpty())
            stored.refusals.append({row.line, column(ColPlant), why, row.chemical});
    }
    return stored;
}

QString RefusalSummary(const QList<TableTransfer::Refusal>& refusals)
{
    QSet<int> lines;
    for (const TableTransfer::Refusal& r : refusals)
        lines.insert(r.line);
    // Line 0 is the file as a whole (not UTF-8 text, a quote left open): no row was read.
    if (lines.contains(0))
        return QStringLiteral("The file was refused; nothing was computed.");
    return QStringLiteral("%1 %2 refused; nothing was computed.")
        .arg(lines.size())
        .arg(lines.size() == 1 ? QStringLiteral("row") : QStringLiteral("rows"));
}

} // namespace MeasurementsFile
