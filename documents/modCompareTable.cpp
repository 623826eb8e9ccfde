// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/modCompareTable.h"

#include "core/AssessmentText.h"
#include "core/NumberText.h"
#include "core/modGeneral.h"
#include "model/InputFields.h"
#include "model/modFendraCalcs.h"
#include "model/modSpreadsheetText.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>

namespace modCompareTable {

namespace {

using InputFields::Field;
using InputFields::on;

// The caption of a field as a heading: its sentence caption with a capital first letter.
QString heading(const char* caption)
{
    QString text = QString::fromUtf8(caption);
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// A unit of the field table without its leading blank.
QString unitOf(const Field& f)
{
    return QString::fromUtf8(f.unit).trimmed();
}

Cell textCell(const QString& text)
{
    Cell c;
    c.kind = Cell::Kind::Text;
    c.text = text;
    return c;
}

Cell yesNo(VbBool flag)
{
    return textCell(on(flag) ? QStringLiteral("yes") : QStringLiteral("no"));
}

// An input: the single the simulation computes with, in the shortest form that reads back.
Cell inputCell(float value)
{
    Cell c;
    c.kind = Cell::Kind::Number;
    c.number = double(value);
    c.text = NumberText::EntryForm(value);
    return c;
}

// A result or a difference in at most 7 significant digits, what a single holds.
QString resultText(double value)
{
    if (value == 0)
        return QStringLiteral("0"); // never "-0"
    return QString::number(value, 'g', 7);
}

Cell resultCell(double value)
{
    Cell c;
    c.kind = Cell::Kind::Number;
    c.number = value;
    c.text = resultText(value);
    return c;
}

// The cells of one input row, taken from each simulation by cellOf; a row that no simulation
// has is left out.
using CellOf = std::function<Cell(const Simulation&)>;

struct Builder {
    const std::vector<Simulation>& simulations;
    std::vector<Row> inputs;
    std::vector<Row> results;

    void input(const QString& field, const QString& unit, const CellOf& cellOf)
    {
        Row row{field, unit, Section::SameInput, {}};
        bool any = false;
        for (const Simulation& s : simulations) {
            row.cells.push_back(cellOf(s));
            any = any || row.cells.back().kind != Cell::Kind::None;
        }
        if (any)
            inputs.push_back(std::move(row));
    }

    void result(const QString& field, const QString& unit,
                const std::function<Cell(std::size_t)>& cellOf)
    {
        Row row{field, unit, Section::Result, {}};
        for (std::size_t i = 0; i < simulations.size(); ++i)
            row.cells.push_back(cellOf(i));
        results.push_back(std::move(row));
    }
};

bool sameCells(const Cell& a, const Cell& b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case Cell::Kind::None:
        return true;
    case Cell::Kind::Number:
        return a.number == b.number;
    case Cell::Kind::Text:
        return a.text == b.text;
    }
    return false;
}

bool allSame(const Row& row)
{
    for (const Cell& c : row.cells) {
        if (!sameCells(c, row.cells.front()))
            return false;
    }
    return true;
}

void addSimulationInputs(Builder& b)
{
    b.input(QStringLiteral("Simulation ID"), {},
            [](const Simulation& s) { return textCell(QString::fromStdString(s.document.SimID)); });
    b.input(QStringLiteral("Comments"), {}, [](const Simulation& s) {
        return textCell(QString::fromStdString(s.document.Comments));
    });
    b.input(QStringLiteral("Inflow concentration"), QStringLiteral("g/m\u00B3"),
            [](const Simulation& s) { return inputCell(s.document.InflowChemConc_gm3); });
}

// A chemical's or plant's name, followed by the words that say when the entry computed was not
// its stored row.
QString named(const std::string& name, modSimDocument::StoredState stored)
{
    const QString words = modSimDocument::StoredStateWords(stored);
    const QString text = QString::fromStdString(name);
    return words.isEmpty() ? text : text + QStringLiteral(" (") + words + u')';
}

void addChemicalInputs(Builder& b)
{
    using namespace InputFields;
    for (int i = 0; i < ChemicalColumnCount; ++i) {
        const Field& f = ChemicalFields[static_cast<std::size_t>(i)];
        QString field = heading(f.caption);
        if (i == ChemName)
            field = QStringLiteral("Chemical");
        b.input(field, unitOf(f), [i, &f](const Simulation& s) {
            const ChemicalRecord& c = s.document.chemical;
            if (!modSimDocument::ChemicalUses(i, c.Type, on(c.UseReadyTest)))
                return Cell{};
            if (i == ChemName)
                return textCell(named(c.Name, s.document.sources.chemical));
            if (i == ChemType)
                return textCell(QString::number(c.Type));
            if (i == ChemUseReadyTest)
                return yesNo(c.UseReadyTest);
            return inputCell(f.owner == Owner::HalfLife
                                 ? c.HalfLife_h[static_cast<std::size_t>(f.halfLife)]
                                 : c.*f.chemical);
        });
    }
    // The optional inputs that a chemical gives and its type and dissociation use; a row only
    // when one of the simulations gives it.
    for (const Field& f : ChemicalOptionalFields) {
        b.input(QString::fromStdString(LabelOf(f)), unitOf(f), [&f](const Simulation& s) {
            const ChemicalRecord& c = s.document.chemical;
            if (!AppliesTo(f, ChoiceOf(c)))
                return Cell{};
            if (f.chemicalWhole) {
                static constexpr const char* Kinds[] = {"neutral", "acid", "base"};
                const std::int32_t kind = c.*f.chemicalWhole;
                return kind == DissociationAcid || kind == DissociationBase
                           ? textCell(QLatin1String(Kinds[kind]))
                           : Cell{};
            }
            const OptionalSingle v = OptionalIn(c, f);
            return v ? inputCell(*v) : Cell{};
        });
    }
}

void addPlantInputs(Builder& b)
{
    using namespace InputFields;
    b.input(QStringLiteral("Treatment plant"), {}, [](const Simulation& s) {
        return textCell(named(s.document.plant.Name, s.document.sources.plant));
    });
    b.input(heading(PlantFields[PlantNumberOfTanks].caption), {}, [](const Simulation& s) {
        return textCell(QString::number(s.document.plant.NumberOfTanks));
    });
    for (int i = PlantInfluentFlow; i < PlantColumnCount; ++i) {
        const Field& f = PlantFields[static_cast<std::size_t>(i)];
        b.input(heading(f.caption), unitOf(f),
                [&f](const Simulation& s) { return inputCell(s.document.plant.*f.plant); });
    }
    // The conditions that a plant gives.
    for (const Field& f : PlantOptionalFields)
        b.input(QString::fromStdString(LabelOf(f)), unitOf(f), [&f](const Simulation& s) {
            const OptionalSingle v = OptionalIn(s.document.plant, f);
            return v ? inputCell(*v) : Cell{};
        });
    for (int t = 0; t < StoredTanks; ++t) {
        for (int c = 0; c < TankColumnCount; ++c) {
            const Field& f = TankFields[static_cast<std::size_t>(c)];
            const QString field = heading(f.caption) + QStringLiteral(", tank %1").arg(t + 1);
            b.input(field, unitOf(f), [t, c, &f](const Simulation& s) {
                const PlantRecord& p = s.document.plant;
                if (t >= p.NumberOfTanks)
                    return Cell{};
                const TankRecord& k = p.Tanks[static_cast<std::size_t>(t)];
                if (!modSimDocument::TankUses(c, on(k.UseAeration), on(k.UseRecycle),
                                              on(k.UseRemove)))
                    return Cell{};
                switch (c) {
                case TankTypeColumn:
                    return textCell(
                        k.Type >= 0 && k.Type < NumberOfTankTypes
                            ? QString::fromLatin1(TankTypeNames[static_cast<std::size_t>(k.Type)])
                            : QString::number(k.Type));
                case TankUseAeration:
                    return yesNo(k.UseAeration);
                case TankUseRecycle:
                    return yesNo(k.UseRecycle);
                case TankUseRemove:
                    return yesNo(k.UseRemove);
                default:
                    return inputCell(k.*f.tank);
                }
            });
        }
    }
}

void addResults(Builder& b, double dilution)
{
    std::vector<modSimDocument::Results> summary;
    std::vector<modAssessment::Figures> figures;
    for (const Simulation& s : b.simulations) {
        summary.push_back(modSimDocument::ResultsOf(s.plant, s.totals));
        figures.push_back(modAssessment::Compute(s.plant, s.totals, dilution));
    }
    const QString share = QStringLiteral("% of influent");
    const QString load = QStringLiteral("g/h");
    using modSimDocument::Removal;
    const struct {
        const char* field;
        float Removal::*pct;
        float Removal::*gh;
    } routes[] = {
        {"Biodegradation", &Removal::Biodegradation_pct, &Removal::Biodegradation_gh},
        {"Volatilization", &Removal::Volatilization_pct, &Removal::Volatilization_gh},
        {"Sludge removal", &Removal::SludgeRemoval_pct, &Removal::SludgeRemoval_gh},
        {"Total removed", &Removal::Losses_pct, &Removal::Losses_gh},
    };
    for (const auto& r : routes) {
        b.result(QString::fromLatin1(r.field), share,
                 [&](std::size_t i) { return resultCell(double(summary[i].total.*r.pct)); });
        b.result(QString::fromLatin1(r.field), load,
                 [&](std::size_t i) { return resultCell(double(summary[i].total.*r.gh)); });
    }
    b.result(QStringLiteral("Effluent"), share,
             [&](std::size_t i) { return resultCell(double(summary[i].Effluent_pct)); });
    b.result(QStringLiteral("Effluent"), load,
             [&](std::size_t i) { return resultCell(double(summary[i].Effluent_gh)); });
    b.result(QStringLiteral("Influent"), load,
             [&](std::size_t i) { return resultCell(double(summary[i].Influent_gh)); });
    b.result(QStringLiteral("Effluent concentration"), QStringLiteral("g/m\u00B3"),
             [&](std::size_t i) { return resultCell(figures[i].Effluent_gm3); });
    b.result(QStringLiteral("Effluent concentration"), QStringLiteral("\u00B5g/L"),
             [&](std::size_t i) { return resultCell(figures[i].Effluent_ugL); });
    // Without wasted VSS the sludge has no concentration to report. On the solids first: the
    // figure a measurement of the sludge gives.
    b.result(QString::fromLatin1(AssessmentText::SludgeSolidsCaption), QStringLiteral("mg/kg VSS"),
             [&](std::size_t i) {
                 return figures[i].SludgeDefined ? resultCell(figures[i].SludgeSolids_mgkgVSS)
                                                 : Cell{};
             });
    b.result(QString::fromLatin1(AssessmentText::SludgeCaption), QStringLiteral("mg/kg VSS"),
             [&](std::size_t i) {
                 return figures[i].SludgeDefined ? resultCell(figures[i].Sludge_mgkgVSS) : Cell{};
             });
    b.result(QStringLiteral("Dilution factor"), {},
             [&](std::size_t i) { return resultCell(figures[i].Dilution); });
    b.result(QStringLiteral("Receiving-water concentration"), QStringLiteral("\u00B5g/L"),
             [&](std::size_t i) { return resultCell(figures[i].Receiving_ugL); });
}

// A cell of the files: its text and whether it is a text (guarded against formulas) or a
// number.
struct FileCell {
    QString text;
    bool isText = true;
};

std::vector<std::vector<FileCell>> fileRows(const Table& table, Difference difference)
{
    const int columns = int(table.labels.size());
    const bool withDifference = difference != Difference::None;
    std::vector<std::vector<FileCell>> rows;
    std::vector<FileCell> head{{QStringLiteral("field")}, {QStringLiteral("unit")}};
    for (int c = 0; c < columns; ++c) {
        head.push_back({table.labels[c]});
        if (withDifference && c > 0)
            head.push_back({DifferenceHeading(table.labels[c], difference)});
    }
    rows.push_back(std::move(head));
    for (const Row& row : table.rows) {
        std::vector<FileCell> out{{row.field}, {row.unit}};
        for (int c = 0; c < columns && c < int(row.cells.size()); ++c) {
            const Cell& cell = row.cells[static_cast<std::size_t>(c)];
            out.push_back({cell.text, cell.kind != Cell::Kind::Number});
            if (withDifference && c > 0) {
                double value = 0;
                if (DifferenceOf(row, c, difference, value))
                    out.push_back({resultText(value), false});
                else
                    out.push_back({QString(), false});
            }
        }
        rows.push_back(std::move(out));
    }
    return rows;
}

} // namespace

Simulation FromState(const SimulationState& state, const QString& label,
                     const modSimDocument::Sources& sources)
{
    Simulation s;
    s.label = label;
    s.document = modSimDocument::FromState(state, sources, QDateTime::currentDateTime());
    s.plant = state.Plant;
    s.totals = state.Totals;
    return s;
}

QResult<Simulation> FromDocument(const modSimDocument::Document& document, const QString& label)
{
    SimulationState state;
    modGeneral::SetVersionTexts(state.General);
    modGeneral::SetUnitSigns(state.General);
    modSimDocument::Restore(document, state);
    const Result<> result = modFendraCalcs::ComputeSimulation(
        state.Chemical, state.Plant, state.Totals, state.General.ReadyTestHalfLives);
    if (!result)
        return QFailure::refusedValue(QStringLiteral("The computation could not finish: ") +
                                      QString::fromStdString(result.message()));
    Simulation out;
    out.label = label;
    out.document = document;
    out.document.results = modSimDocument::ResultsOf(state.Plant, state.Totals);
    out.plant = state.Plant;
    out.totals = state.Totals;
    return out;
}

QResult<Simulation> FromFile(const QString& path)
{
    const QResult<modSimDocument::Document> read = modSimDocument::ReadFile(path);
    if (!read) {
        const bool impossible = read.impossibleValue();
        return QFailure{QStringLiteral("The simulation document %1 cannot be %2: %3")
                            .arg(path,
                                 impossible ? QStringLiteral("computed") : QStringLiteral("read"),
                                 read.message()),
                        read.field(), read.error().kind};
    }
    QResult<Simulation> out = FromDocument(*read, QFileInfo(path).completeBaseName());
    if (!out)
        return QFailure::refusedValue(
            QStringLiteral("The simulation document %1 cannot be computed: %2")
                .arg(path, out.message()));
    return out;
}

QStringList DistinctLabels(const QStringList& labels)
{
    QStringList out;
    for (const QString& label : labels) {
        QString candidate = label;
        for (int n = 2; out.contains(candidate); ++n)
            candidate = QStringLiteral("%1 (%2)").arg(label).arg(n);
        out << candidate;
    }
    return out;
}

Table Build(const std::vector<Simulation>& simulations, double dilution)
{
    Table table;
    table.dilution = std::max(dilution, modAssessment::LeastDilution);
    QStringList labels;
    for (const Simulation& s : simulations)
        labels << s.label;
    table.labels = DistinctLabels(labels);
    if (simulations.empty())
        return table;

    Builder b{simulations, {}, {}};
    addSimulationInputs(b);
    addChemicalInputs(b);
    addPlantInputs(b);
    addResults(b, table.dilution);

    // The differing inputs first, each group in the order of the fields.
    for (Row& row : b.inputs)
        row.section = allSame(row) ? Section::SameInput : Section::DifferingInput;
    std::stable_partition(b.inputs.begin(), b.inputs.end(),
                          [](const Row& r) { return r.section == Section::DifferingInput; });
    table.differing = int(std::count_if(b.inputs.begin(), b.inputs.end(), [](const Row& r) {
        return r.section == Section::DifferingInput;
    }));
    table.rows = std::move(b.inputs);
    for (Row& row : b.results)
        table.rows.push_back(std::move(row));
    return table;
}

bool DifferenceOf(const Row& row, int column, Difference kind, double& value)
{
    if (kind == Difference::None || column < 1 || column >= int(row.cells.size()))
        return false;
    const Cell& first = row.cells.front();
    const Cell& cell = row.cells[static_cast<std::size_t>(column)];
    if (first.kind != Cell::Kind::Number || cell.kind != Cell::Kind::Number)
        return false;
    const double gap = cell.number - first.number;
    if (kind == Difference::Absolute) {
        value = gap;
        return true;
    }
    if (first.number == 0) {
        if (cell.number != 0)
            return false; // no share of nothing
        value = 0;
        return true;
    }
    value = gap / std::fabs(first.number) * 100.0;
    return true;
}

QString DifferenceHeading(const QString& label, Difference kind)
{
    return kind == Difference::Relative ? QStringLiteral("%1 (difference, %)").arg(label)
                                        : QStringLiteral("%1 (difference)").arg(label);
}

std::vector<QStringList> TextRows(const Table& table, Difference difference)
{
    std::vector<QStringList> out;
    for (const std::vector<FileCell>& row : fileRows(table, difference)) {
        QStringList texts;
        for (const FileCell& c : row)
            texts << c.text;
        out.push_back(texts);
    }
    return out;
}

QByteArray ToCsv(const Table& table, Difference difference)
{
    std::string out;
    for (const std::vector<FileCell>& row : fileRows(table, difference)) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                out += ',';
            const std::string text = row[i].text.toStdString();
            out += row[i].isText ? modSpreadsheetText::TextCell(text) : text;
        }
        out += '\n';
    }
    return QByteArray::fromStdString(out);
}

QString ToTabText(const Table& table, Difference difference)
{
    QString out;
    for (const std::vector<FileCell>& row : fileRows(table, difference)) {
        QStringList texts;
        for (const FileCell& c : row) {
            QString t = c.text;
            t.replace(QLatin1Char('\t'), QLatin1Char(' '))
                .replace(QLatin1Char('\r'), QLatin1Char(' '))
                .replace(QLatin1Char('\n'), QLatin1Char(' '));
            texts << t;
        }
        out += texts.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return out;
}

QString SectionTitle(Section section)
{
    switch (section) {
    case Section::DifferingInput:
        return QStringLiteral("Inputs that differ");
    case Section::SameInput:
        return QStringLiteral("Inputs shared by all");
    case Section::Result:
        break;
    }
    return QStringLiteral("Results");
}

} // namespace modCompareTable
