// SPDX-License-Identifier: GPL-3.0-or-later
// run: one simulation computed from a stored chemical and plant or a document, its summary
// printed and the files asked for written.

#include "cli/CommandHandlers.h"

#include "cli/CliShared.h"
#include "core/AssessmentText.h"
#include "core/NumberText.h"
#include "core/modGeneral.h"
#include "documents/modSimDocument.h"
#include "model/modAssessment.h"
#include "model/modConditions.h"
#include "model/modFendraCalcs.h"
#include "model/modPlausibility.h"
#include "model/modTankTypes.h"
#include "reports/modSaveCode.h"

#include <QDateTime>
#include <QTextStream>

#include <algorithm>
#include <optional>
#include <utility>

namespace CliCommands {

namespace {

void setGeneralTexts(GeneralValues& general)
{
    modGeneral::SetVersionTexts(general);
    modGeneral::SetUnitSigns(general);
}

QString cell(const QString& text, int width = 16)
{
    // A text as long as the cell keeps a space before the next one.
    return text.size() < width ? text.leftJustified(width) : text + QLatin1Char(' ');
}

QString number(float value)
{
    return cell(NumberText::FormatForDisplay(value));
}

void writeSummary(const SimulationState& s, const modSimDocument::Sources& sources,
                  QTextStream& out)
{
    const PlantRecord& plant = s.Plant;
    const MassBalanceTotals& t = s.Totals;
    const int tanks = plant.NumberOfTanks;
    const QString label = QStringLiteral("  %1");

    // The texts a document or the database gave, escaped as the terminal would act on them.
    const auto text = [](const std::string& t) { return oneLine(QString::fromStdString(t)); };
    out << "Simulation: " << text(s.General.SimID) << '\n';
    out << "Computed: " << modSaveCode::ShortDateText(s.General) << ' ' << text(s.General.SimTime)
        << '\n';
    // After a name, whether the entry computed differs from its stored row or has none.
    const auto stored = [](modSimDocument::StoredState state) {
        const QString words = modSimDocument::StoredStateWords(state);
        return words.isEmpty() ? QString() : QStringLiteral(", ") + words;
    };
    out << "Chemical: " << text(s.Chemical.Name) << " (type " << s.Chemical.Type << ")"
        << stored(sources.chemical) << '\n';
    out << "Treatment plant: " << text(plant.Name) << " (" << tanks
        << (tanks == 1 ? " tank" : " tanks") << ")" << stored(sources.plant) << '\n';
    out << "Inflow concentration: " << NumberText::FormatForDisplay(t.InflowChemConc_gm3)
        << " g/m\u00B3\n";
    // The plant's conditions, when the computation took them.
    for (const std::string& line : modConditions::Lines(s.Chemical, plant))
        out << QString::fromStdString(line) << '\n';
    out << '\n';

    out << cell(QStringLiteral("Overall mass balance"), 24) << cell(QStringLiteral("g/h"))
        << cell(QStringLiteral("mol/h")) << "%\n";
    const struct {
        const char* name;
        float gh, molh, pct;
    } totals[] = {
        {"Influent", t.Influent_gh, t.Influent_molh, t.Influent_pct},
        {"Effluent", t.Effluent_gh, t.Effluent_molh, t.Effluent_pct},
        {"Total removed", plant.TotalLosses_gh, plant.TotalLosses_molh, plant.TotalLosses_pct},
    };
    for (const auto& row : totals) {
        out << cell(label.arg(QString::fromLatin1(row.name)), 24) << number(row.gh)
            << number(row.molh) << NumberText::FormatForDisplay(row.pct) << '\n';
    }

    out << "\nAssessment figures\n";
    const std::vector<AssessmentText::Row> rows =
        AssessmentText::Rows(modAssessment::Compute(plant, t, s.Dilution));
    // The values stand in one column past the longest caption.
    qsizetype width = 34;
    for (const AssessmentText::Row& row : rows)
        width = std::max(width, label.arg(row.caption).size() + 2);
    for (const AssessmentText::Row& row : rows)
        out << cell(label.arg(row.caption), int(width)) << row.value << '\n';

    using Field = float TankRecord::*;
    const auto removal = [&](const char* unit, Field bio, Field sludge, Field volat, Field all) {
        out << '\n'
            << cell(QStringLiteral("Removal by tank, %1").arg(QString::fromLatin1(unit)), 24);
        for (int i = 0; i < tanks; ++i)
            out << cell(QStringLiteral("Tank %1").arg(i + 1));
        out << '\n' << cell(QString(), 24);
        for (int i = 0; i < tanks; ++i) {
            const int type = plant.Tanks[i].Type;
            out << cell(type >= 0 && type < NumberOfTankTypes
                            ? QString::fromLatin1(TankTypeNames[type])
                            : QString());
        }
        out << '\n';
        const std::pair<const char*, Field> rows[] = {{"Biodegradation", bio},
                                                      {"Sludge removal", sludge},
                                                      {"Volatilization", volat},
                                                      {"Overall losses", all}};
        for (const auto& [name, field] : rows) {
            out << cell(label.arg(QString::fromLatin1(name)), 24);
            for (int i = 0; i < tanks; ++i)
                out << number(plant.Tanks[i].*field);
            out << '\n';
        }
    };
    removal("g/h", &TankRecord::Biodegradation_gh, &TankRecord::RemoveFlux_gh,
            &TankRecord::Volatilization_gh, &TankRecord::Losses_gh);
    removal("%", &TankRecord::Biodegradation_pct, &TankRecord::SludgeRemoval_pct,
            &TankRecord::Volatilization_pct, &TankRecord::Losses_pct);
}

// The summary with the blanks that pad the last column of a line taken off.
void printSummary(const SimulationState& s, const modSimDocument::Sources& sources,
                  QTextStream& out)
{
    QString text;
    QTextStream stream(&text);
    writeSummary(s, sources, stream);
    stream.flush();
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        qsizetype end = lines[i].size();
        while (end > 0 && lines[i][end - 1] == u' ')
            --end;
        out << QStringView(lines[i]).left(end) << '\n';
    }
}

// Reads the --pages list; an unknown or empty choice is an error.
QResult<ReportPages> readPages(const QString& text)
{
    ReportPages pages{false, false, false};
    for (const QString& part : text.split(u',')) {
        const QString name = part.trimmed().toLower();
        if (name == QStringLiteral("tables"))
            pages.tables = true;
        else if (name == QStringLiteral("diagrams"))
            pages.diagrams = true;
        else if (name == QStringLiteral("charts"))
            pages.charts = true;
        else
            return QFailure{QStringLiteral("--pages takes tables, diagrams and charts, not \"%1\".")
                                .arg(part.trimmed())};
    }
    return pages;
}

// What run is asked for, every option checked.
struct RunRequest {
    Pair pair;
    QString id;
    QString comments;
    std::optional<QString> open;   // the simulation document computed instead of stored entries
    std::optional<QString> csv;    // the simulation file
    std::optional<QString> pdf;    // the printed report
    std::optional<QString> save;   // the simulation document written
    std::optional<float> dilution; // --dilution; the default or the document's when not given
    ConditionOverrides conditions; // --temperature and --ph in place of the plant's own
    ReportPages pages;
    modSaveCode::FileEncoding encoding = modSaveCode::FileEncoding::Windows1252;
    // Filled when the simulation is loaded: where its chemical and plant came from and, for a
    // document, the results it saved.
    modSimDocument::Sources sources;
    std::optional<modSimDocument::Results> savedResults;
};

Step<RunRequest> readRunRequest(const Call& call)
{
    const CommandLine& line = call.line;
    RunRequest request;
    if (line.given("pages")) {
        if (!line.given("pdf"))
            return usageError(call.err, QStringLiteral("--pages goes with --pdf."));
        const QResult<ReportPages> pages = readPages(line.value("pages"));
        if (!pages)
            return usageError(call.err, pages.message());
        request.pages = *pages;
    }
    const std::initializer_list<Output> outputs = {
        {"csv", "simulation file"}, {"pdf", "PDF file"}, {"save", "simulation document"}};
    if (line.given("open")) {
        // The document holds the whole simulation; nothing else may claim to give part of it.
        for (const char* option :
             {"chemical", "plant", "inflow", "id", "comments", "db", "temperature", "ph"}) {
            if (line.given(option))
                return usageError(call.err,
                                  QStringLiteral("--%1 does not go with --open: the simulation "
                                                 "document holds the whole simulation.")
                                      .arg(QLatin1String(option)));
        }
        if (line.given("pdf") && !call.writers.simulation)
            return usageError(call.err,
                              QStringLiteral("This build of fendra-cli cannot write reports."));
        if (const Step<> checked = checkOutputs(call, outputs); !checked)
            return checked.error();
        request.open = line.value("open");
    } else {
        for (const char* required : {"chemical", "plant", "inflow"}) {
            if (!line.given(required))
                return usageError(call.err,
                                  QStringLiteral("run needs --%1.").arg(QLatin1String(required)));
        }
        const Step<Pair> pair = readPair(call, bool(call.writers.simulation), outputs);
        if (!pair)
            return pair.error();
        request.pair = *pair;
        request.id = line.value("id");
        request.comments = line.value("comments");
    }
    request.csv = line.optional("csv");
    request.pdf = line.optional("pdf");
    if (line.given("encoding")) {
        if (!request.csv)
            return usageError(call.err, QStringLiteral("--encoding goes with --csv."));
        const QString set = line.value("encoding").toLower();
        if (set == QLatin1String("utf-8"))
            request.encoding = modSaveCode::FileEncoding::Utf8;
        else if (set != QLatin1String("windows-1252"))
            return usageError(call.err, QStringLiteral("--encoding is windows-1252 or utf-8, not "
                                                       "\"%1\".")
                                            .arg(line.value("encoding")));
    }
    request.save = line.optional("save");
    const QResult<std::optional<float>> dilution = readDilution(line);
    if (!dilution)
        return usageError(call.err, dilution.message());
    request.dilution = *dilution;
    const QResult<ConditionOverrides> conditions = readConditionOverrides(line);
    if (!conditions)
        return usageError(call.err, conditions.message());
    request.conditions = *conditions;
    return request;
}

// The simulation of a document, ready to compute; no database is opened.
Step<> loadDocument(const Call& call, RunRequest& request, SimulationState& state)
{
    const QResult<modSimDocument::Document> read = modSimDocument::ReadFile(*request.open);
    if (!read.ok()) {
        const bool impossible = read.impossibleValue();
        return failure(call.err,
                       QStringLiteral("The simulation document %1 cannot be %2: %3")
                           .arg(*request.open,
                                impossible ? QStringLiteral("computed") : QStringLiteral("read"),
                                read.message()),
                       impossible ? ExitNotComputed : ExitUsage);
    }
    setGeneralTexts(state.General);
    modSimDocument::Restore(read.value(), state);
    if (request.dilution)
        state.Dilution = *request.dilution;
    request.sources = read.value().sources;
    request.savedResults = read.value().results;
    return {};
}

// The simulation of the request from the stored chemical and plant, or from its document, ready
// to compute.
Step<> loadSimulation(const Call& call, RunRequest& request, SimulationState& state)
{
    if (request.open)
        return loadDocument(call, request, state);
    const Step<Prepared> prepared = loadPrepared(call, request.pair);
    if (!prepared)
        return prepared.error();
    state.Chemical = prepared->chemical;
    state.Plant = prepared->plant;
    request.conditions.applyTo(state.Plant);
    setGeneralTexts(state.General);
    state.General.SimID = request.id.toStdString();
    state.General.Comments = request.comments.toStdString();
    state.Totals.InflowChemConc_gm3 = request.pair.inflow;
    state.Dilution = request.dilution.value_or(float(modAssessment::DefaultDilution));
    // Both were loaded from their stored rows by their exact names; a plant whose conditions the
    // run replaced differs from its row.
    request.sources = {prepared->databasePath, modSimDocument::StoredState::SameAsStored,
                       request.conditions.any() ? modSimDocument::StoredState::DiffersFromStored
                                                : modSimDocument::StoredState::SameAsStored};
    return {};
}

// Lists on err the results that differ from those a document saved.
void reportDifferences(const Call& call, const modSimDocument::Results& saved,
                       const SimulationState& state)
{
    // The figures are compared at the dilution the document saved, which --dilution may replace.
    const double dilution = saved.figures ? saved.figures->Dilution : state.Dilution;
    const std::vector<modSimDocument::Difference> differences = modSimDocument::CompareResults(
        saved, modSimDocument::ResultsOf(state.Plant, state.Totals, dilution));
    if (differences.empty())
        return;
    call.err << "fendra-cli: The results differ from those saved in the document (an older "
                "program or a changed model):\n";
    for (const modSimDocument::Difference& d : differences)
        call.err << "  " << d.what << ": saved " << NumberText::FormatForDisplay(d.saved)
                 << ", now " << NumberText::FormatForDisplay(d.now) << '\n';
}

// Computes the simulation, prints its summary and writes the files asked for.
Step<> computeSimulation(const Call& call, const RunRequest& request, SimulationState& state)
{
    const Result<> result = modFendraCalcs::ComputeSimulation(
        state.Chemical, state.Plant, state.Totals, state.General.ReadyTestHalfLives);
    if (!result.ok())
        return failure(call.err,
                       QStringLiteral("The computation could not finish: ") +
                           QString::fromStdString(result.message()),
                       ExitNotComputed);
    modGeneral::StampDateAndTime(state.General);
    printSummary(state, request.sources, call.out);
    if (request.savedResults)
        reportDifferences(call, *request.savedResults, state);
    printWarnings(call, modPlausibility::Check(state.Chemical, state.Plant, state.Totals));

    if (request.csv) {
        const QResult<> saved =
            modSaveCode::SaveSimulation(*request.csv, state, request.encoding, request.sources);
        if (!saved.ok()) {
            call.out.flush();
            return failure(call.err, saved.message(), ExitFileNotWritten);
        }
        call.out << "\nSimulation file written: " << oneLine(*request.csv) << '\n' << Qt::flush;
    }
    if (request.pdf) {
        // What is said so far is on its way before the drawing, which needs the most memory.
        call.out.flush();
        const QResult<> written =
            call.writers.simulation(*request.pdf, state, request.pages, request.sources);
        if (!written) {
            call.out.flush();
            return failure(call.err, written.message(), ExitFileNotWritten);
        }
        call.out << "\nReport written: " << oneLine(*request.pdf) << '\n' << Qt::flush;
    }
    if (request.save) {
        const modSimDocument::Document document =
            modSimDocument::FromState(state, request.sources, QDateTime::currentDateTime());
        const QResult<> saved = modSimDocument::Save(*request.save, document);
        if (!saved.ok()) {
            call.out.flush();
            return failure(call.err, saved.message(), ExitFileNotWritten);
        }
        call.out << "\nSimulation document written: " << oneLine(*request.save) << '\n';
    }
    return {};
}

} // namespace

int run(const Call& call)
{
    Step<RunRequest> read = readRunRequest(call);
    if (!read)
        return read.error();
    RunRequest& request = *read;
    SimulationState state;
    if (const Step<> loaded = loadSimulation(call, request, state); !loaded)
        return loaded.error();
    // No character of the simulation's texts is lost in silence: a simulation file in
    // Windows-1252 that could not hold them is refused before anything is computed or written.
    if (request.csv && request.encoding == modSaveCode::FileEncoding::Windows1252) {
        const QStringList outside = modSaveCode::OutsideWindows1252(state);
        if (!outside.isEmpty())
            return usageError(
                call.err,
                QStringLiteral("The simulation file's character set, Windows-1252, cannot hold "
                               "these characters of the simulation: %1. Add --encoding utf-8 "
                               "to write it as UTF-8.")
                    .arg(outside.join(QLatin1Char(' '))));
    }
    if (const Step<> computed = computeSimulation(call, request, state); !computed)
        return computed.error();
    return ExitOk;
}

} // namespace CliCommands
