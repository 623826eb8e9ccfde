// SPDX-License-Identifier: GPL-3.0-or-later
// The compiled part of the Python package fendra (fendra._core): the model database read as
// fendra-cli reads it, one simulation, a batch, an uncertainty run, documents and their
// comparison, each through the same routines as the command line. Results travel as the texts
// of the command's files (CSV, the document's JSON), which the package's Python code turns into
// DataFrames and dicts, so that both give the same columns and numbers. Every refusal is thrown
// as a Refusal and raised in Python as the matching fendra.Error subclass with the program's
// sentence and the failing field. The interpreter's lock is released while anything computes.
// The module holds no state of its own: each call gets what it works on.

#include "analysis/AnalysisRecords.h"
#include "analysis/modAnalysisCsv.h"
#include "analysis/modBatch.h"
#include "analysis/modSpreads.h"
#include "analysis/modUncertainty.h"
#include "batch/StoredBatch.h"
#include "core/AppFolders.h"
#include "core/AssessmentText.h"
#include "core/InputFile.h"
#include "core/modGeneral.h"
#include "documents/modCompareTable.h"
#include "documents/modSimDocument.h"
#include "model/InputFields.h"
#include "model/SimulationState.h"
#include "model/modAssessment.h"
#include "model/modFendraCalcs.h"
#include "model/modPlausibility.h"
#include "store/ModelDatabase.h"
#include "store/StoredInputs.h"
#include "store/TableTransfer.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"

#include "FendraVersion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QtGlobal>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace py = pybind11;

namespace {

// A refusal on its way to Python: which fendra.Error subclass, the sentence and the field.
struct Refusal {
    // "Error", "InputError", "DatabaseError", "DatabaseBusyError" or "DocumentError"
    std::string kind;
    std::string message;
    std::string field;
};

[[noreturn]] void refuse(const char* kind, const QString& message, const QString& field = {})
{
    throw Refusal{kind, message.toStdString(), field.toStdString()};
}

// A failure of a value (a rule broken) is an input error; any other is the caller's kind.
[[noreturn]] void refuse(const QFailure& failure, const char* otherwise)
{
    if (failure.busy())
        refuse("DatabaseBusyError", failure.message, failure.field);
    refuse(failure.impossibleValue() ? "InputError" : otherwise, failure.message, failure.field);
}

// Raises the refusal as the fendra.Error subclass the package defines (fendra imports this
// module, so it is loaded whenever a refusal is raised).
void raise(const Refusal& r)
{
    const py::object type = py::module_::import("fendra").attr(r.kind.c_str());
    const py::object error =
        type(r.message, r.field.empty() ? py::object(py::none()) : py::object(py::str(r.field)));
    PyErr_SetObject(type.ptr(), error.ptr());
}

QString qtext(const std::string& text)
{
    return QString::fromStdString(text);
}

std::optional<QStringList> qnames(const std::optional<std::vector<std::string>>& names)
{
    if (!names)
        return std::nullopt;
    QStringList out;
    for (const std::string& n : *names)
        out << qtext(n);
    return out;
}

py::bytes bytesOf(const QByteArray& data)
{
    return py::bytes(data.constData(), std::size_t(data.size()));
}

// The thread count of a run as the command line takes it: 1 to 1024, or every core.
unsigned threadCount(const std::optional<long long>& threads)
{
    if (!threads)
        return 0;
    if (*threads < 1 || *threads > 1024)
        refuse("InputError",
               QStringLiteral("The thread count is %1; it must be a whole number from 1 to 1024.")
                   .arg(*threads),
               QStringLiteral("threads"));
    return static_cast<unsigned>(*threads);
}

// The inflow and the dilution, read as the command line reads their texts (Python hands over
// the shortest text of the number).
float inflowOf(const std::string& text)
{
    const QResult<float> inflow = AssessmentText::ReadInflow(qtext(text));
    if (!inflow)
        refuse("InputError", inflow.message(), QStringLiteral("inflow"));
    return *inflow;
}

float dilutionOf(const std::string& text)
{
    QString problem;
    const std::optional<float> dilution = AssessmentText::ReadDilution(qtext(text), problem);
    if (!dilution)
        refuse("InputError", problem, QStringLiteral("dilution"));
    return *dilution;
}

// A model database opened as fendra-cli opens it: for reading only unless asked, and used only
// by the thread that opened it (its connection belongs to that thread). So no two calls use it
// at once: another thread is refused before anything waits.
class Database {
public:
    Database(const std::optional<std::string>& path, const std::string& programFolder,
             bool writable, std::optional<int> busyWait_ms)
        : m_thread(std::this_thread::get_id())
    {
        const QResult<AppFolders::DatabaseChoice> choice =
            AppFolders::modelDatabase(qtext(programFolder), path ? qtext(*path) : QString());
        if (!choice)
            refuse("DatabaseError", choice.message());
        const QString file = choice->path;
        if (!QFileInfo::exists(file))
            refuse("DatabaseError",
                   QStringLiteral("The model database %1 does not exist.").arg(file));
        if (busyWait_ms)
            m_db.setBusyWait(*busyWait_ms);
        QResult<> status;
        {
            py::gil_scoped_release unlocked;
            status = writable ? m_db.open(file) : m_db.openReadOnly(file);
        }
        if (!status)
            refuse(status.error(), "DatabaseError");
    }

    // The database, checked to be used by the thread that opened it.
    ModelDatabase& db()
    {
        if (std::this_thread::get_id() != m_thread)
            refuse("Error", QStringLiteral("The model database %1 was opened in another thread; "
                                           "open it again in each thread that reads it.")
                                .arg(m_db.path()));
        return m_db;
    }

    std::string path() const { return m_db.path().toStdString(); }
    bool readOnly() const { return m_db.isReadOnly(); }
    std::string notice() const { return m_db.notice().toStdString(); }

private:
    std::thread::id m_thread;
    ModelDatabase m_db;
};

QStringList storedNames(ModelDatabase& db, TableTransfer::Table table)
{
    const QResult<QStringList> names = table == TableTransfer::Table::Chemicals
                                           ? modDBChemOps::ChemicalNames(db)
                                           : modDBTreatOps::SystemNames(db);
    if (!names)
        refuse(names.error(), "DatabaseError");
    return names.value();
}

TableTransfer::Table tableOf(const std::string& table)
{
    if (table == "chemicals")
        return TableTransfer::Table::Chemicals;
    if (table == "plants")
        return TableTransfer::Table::Plants;
    refuse(
        "InputError",
        QStringLiteral("The table is \"chemicals\" or \"plants\", not \"%1\".").arg(qtext(table)));
}

std::vector<std::string> names(Database& database, const std::string& table)
{
    ModelDatabase& db = database.db();
    QStringList stored;
    {
        py::gil_scoped_release unlocked;
        stored = storedNames(db, tableOf(table));
    }
    std::vector<std::string> out;
    out.reserve(std::size_t(stored.size()));
    for (const QString& n : stored)
        out.push_back(n.toStdString());
    return out;
}

// The table as the export writes it (CSV with a header of the column names).
py::bytes exportTable(Database& database, const std::string& table)
{
    ModelDatabase& db = database.db();
    QByteArray csv;
    QResult<> exported;
    {
        py::gil_scoped_release unlocked;
        exported = TableTransfer::ExportTable(db, tableOf(table), csv);
    }
    if (!exported)
        refuse(exported.error(), "DatabaseError");
    return bytesOf(csv);
}

// A CSV file of the table export stored in one transaction, as fendra-cli import stores it: the
// rows added and replaced, or every refused row in the refusal (nothing is then stored).
py::dict importTable(Database& database, const std::string& table, const std::string& path,
                     bool update)
{
    ModelDatabase& db = database.db();
    const TableTransfer::Table which = tableOf(table);
    QResult<QByteArray> csv = InputFile::Read(qtext(path), QStringLiteral("file"));
    if (!csv)
        refuse("InputError", csv.message(), QStringLiteral("path"));
    TableTransfer::ImportOptions options;
    options.update = update;
    options.updateHint = QStringLiteral("update=True replaces it.");
    QResult<TableTransfer::Imported> result;
    {
        py::gil_scoped_release unlocked;
        result = TableTransfer::ImportTable(db, which, *csv, options);
    }
    if (!result)
        refuse(result.error(), "DatabaseError");
    const TableTransfer::Imported& imported = *result;
    if (!imported.refusals.isEmpty()) {
        QStringList lines;
        for (const TableTransfer::Refusal& r : imported.refusals)
            lines << TableTransfer::RefusalText(r);
        lines << TableTransfer::RefusalSummary(imported.refusals);
        refuse("InputError", lines.join(u'\n'), imported.refusals.first().column);
    }
    py::dict d;
    d["added"] = imported.added;
    d["replaced"] = imported.replaced;
    return d;
}

// One stored row as a document's section holds it (JSON text), read as the dialogs show it. A row
// that breaks an entry rule is given as stored: computing it refuses it.
template <class Record>
py::bytes storedRow(Database& database, const std::string& name, bool chemical)
{
    ModelDatabase& db = database.db();
    using StoredInputs::Refusal;
    Record stored;
    Refusal refusal = Refusal::None;
    QResult<> status;
    {
        py::gil_scoped_release unlocked;
        if constexpr (std::is_same_v<Record, ChemicalRecord>) {
            const auto row = StoredInputs::LoadChemical(db, qtext(name), &stored);
            refusal = row.refusal;
            status = row.status;
        } else {
            const auto row = StoredInputs::LoadPlant(db, qtext(name), &stored);
            refusal = row.refusal;
            status = row.status;
        }
    }
    const char* what = chemical ? "chemical" : "treatment plant";
    if (refusal == Refusal::NotStored)
        refuse("InputError", StoredInputs::NotStoredSentence(what, qtext(name), db.path()),
               QStringLiteral("Name"));
    if (refusal == Refusal::StoredValue)
        refuse("DatabaseError",
               StoredInputs::RefusedSentence(what, qtext(name), status.message().toStdString()),
               status.error().field);
    if (refusal == Refusal::Database)
        refuse(status.error(), "DatabaseError");
    if constexpr (std::is_same_v<Record, ChemicalRecord>)
        return bytesOf(modSimDocument::ChemicalJson(stored));
    else
        return bytesOf(modSimDocument::PlantJson(stored));
}

// The names of a batch, chosen as fendra-cli batch chooses them: those asked for, or every one
// when none are named (None); an empty list asks for none.
QStringList selected(ModelDatabase& db, TableTransfer::Table table,
                     const std::optional<QStringList>& asked)
{
    if (asked && asked->isEmpty())
        return {};
    const QStringList stored = storedNames(db, table);
    StoredInputs::Selection selection =
        StoredInputs::SelectNames(stored, asked.value_or(QStringList()));
    if (selection.missing)
        refuse("InputError",
               StoredInputs::NotStoredSentence(
                   table == TableTransfer::Table::Chemicals ? "chemical" : "treatment plant",
                   *selection.missing, db.path()),
               table == TableTransfer::Table::Chemicals ? QStringLiteral("chemicals")
                                                        : QStringLiteral("plants"));
    return std::move(selection.names);
}

// How many chemicals and plants a batch of these names takes: what a split of the batch into
// parts counts on.
std::pair<std::size_t, std::size_t>
batchSize(Database& database, const std::optional<std::vector<std::string>>& chemicals,
          const std::optional<std::vector<std::string>>& plants)
{
    ModelDatabase& db = database.db();
    py::gil_scoped_release unlocked;
    const QStringList c = selected(db, TableTransfer::Table::Chemicals, qnames(chemicals));
    const QStringList p = selected(db, TableTransfer::Table::Plants, qnames(plants));
    return {std::size_t(c.size()), std::size_t(p.size())};
}

// The batch file of fendra-cli batch for the chosen names: the same loader, computation and
// rows. first and count take a part of the chosen chemicals (in their order), for a batch split
// into parts that are computed apart and joined.
py::bytes batchCsv(Database& database, const std::optional<std::vector<std::string>>& chemicals,
                   const std::optional<std::vector<std::string>>& plants,
                   const std::string& inflowText, const std::string& dilutionText,
                   std::optional<long long> threads, std::size_t first,
                   std::optional<std::size_t> count)
{
    StoredBatch::Request request;
    request.inflowConc_gm3 = inflowOf(inflowText);
    request.dilution = dilutionOf(dilutionText);
    Analysis::RunControl control;
    control.threads = threadCount(threads);
    const std::optional<QStringList> askedChemicals = qnames(chemicals);
    const std::optional<QStringList> askedPlants = qnames(plants);
    ModelDatabase& db = database.db();
    std::string text;
    {
        py::gil_scoped_release unlocked;
        // The batch takes every stored row of a table when given no names: the names are
        // looked up only when some are asked for, or when a part of the chemicals is taken.
        const bool part = first > 0 || count.has_value();
        bool empty = (askedChemicals && askedChemicals->isEmpty()) ||
                     (askedPlants && askedPlants->isEmpty());
        if (!empty && (askedChemicals || part)) {
            QStringList names = selected(db, TableTransfer::Table::Chemicals, askedChemicals);
            const qsizetype from = qsizetype(std::min<std::size_t>(first, names.size()));
            const qsizetype taken =
                count ? qsizetype(std::min<std::size_t>(*count, names.size() - from))
                      : names.size() - from;
            request.chemicals = names.mid(from, taken);
            empty = request.chemicals.isEmpty();
        }
        if (!empty && askedPlants)
            request.plants = selected(db, TableTransfer::Table::Plants, askedPlants);
        if (empty) {
            text = modAnalysisCsv::BatchHeader() + '\n';
        } else {
            const StoredBatch::Outcome outcome =
                StoredBatch::WriteFile(db, request, control, [&text](std::string_view rows) {
                    text.append(rows);
                    return true;
                });
            if (!outcome.status)
                refuse(outcome.status.error(), "DatabaseError");
        }
    }
    py::bytes out(text);
    return out;
}

// A chemical and plant given as a document's sections, read, checked and prepared.
modSimDocument::Inputs inputsOf(const std::string& chemicalJson, const std::string& plantJson)
{
    QResult<modSimDocument::Inputs> read = modSimDocument::ParseInputs(
        QByteArray::fromStdString(chemicalJson), QByteArray::fromStdString(plantJson));
    if (!read)
        refuse("InputError", read.message(), read.error().field);
    return std::move(read).value();
}

py::dict removalDict(const modSimDocument::Removal& r)
{
    py::dict d;
    d["biodegradation_pct"] = r.Biodegradation_pct;
    d["biodegradation_g_h"] = r.Biodegradation_gh;
    d["volatilization_pct"] = r.Volatilization_pct;
    d["volatilization_g_h"] = r.Volatilization_gh;
    d["sludge_removal_pct"] = r.SludgeRemoval_pct;
    d["sludge_removal_g_h"] = r.SludgeRemoval_gh;
    d["total_removed_pct"] = r.Losses_pct;
    d["total_removed_g_h"] = r.Losses_gh;
    return d;
}

std::vector<std::string> warningsOf(const ChemicalRecord& c, const PlantRecord& p,
                                    const MassBalanceTotals& t)
{
    return modPlausibility::Check(c, p, t);
}

// The results of a computed simulation: the six results as a batch row gives them, each tank's
// removal, the assessment figures at the dilution and the plausibility warnings.
py::dict resultDict(const ChemicalRecord& chemical, const PlantRecord& plant,
                    const MassBalanceTotals& totals, double dilution)
{
    const Analysis::ResultValues values = modBatch::CollectResults(plant, totals);
    const modSimDocument::Results summary = modSimDocument::ResultsOf(plant, totals, dilution);
    const modAssessment::Figures f = modAssessment::Compute(plant, totals, dilution);
    py::dict d;
    for (int i = 0; i < Analysis::ResultCount; ++i)
        d[Analysis::ResultNames[std::size_t(i)]] = values[std::size_t(i)];
    d["influent_g_h"] = summary.Influent_gh;
    py::list tanks;
    for (const modSimDocument::Removal& r : summary.tanks)
        tanks.append(removalDict(r));
    d["tanks"] = tanks;
    d["total"] = removalDict(summary.total);
    py::dict figures;
    figures["dilution"] = f.Dilution;
    figures["effluent_g_m3"] = f.Effluent_gm3;
    figures["effluent_ug_l"] = f.Effluent_ugL;
    figures["sludge_mg_kg_vss"] =
        f.SludgeDefined ? py::object(py::float_(f.Sludge_mgkgVSS)) : py::object(py::none());
    figures["sludge_solids_mg_kg_vss"] =
        f.SludgeDefined ? py::object(py::float_(f.SludgeSolids_mgkgVSS)) : py::object(py::none());
    figures["receiving_ug_l"] = f.Receiving_ugL;
    d["figures"] = figures;
    d["warnings"] = warningsOf(chemical, plant, totals);
    return d;
}

// One simulation of a chemical and plant given as a document's sections.
py::dict run(const std::string& chemicalJson, const std::string& plantJson,
             const std::string& inflowText, const std::string& dilutionText)
{
    const float inflow = inflowOf(inflowText);
    const float dilution = dilutionOf(dilutionText);
    const modSimDocument::Inputs inputs = inputsOf(chemicalJson, plantJson);
    ChemicalRecord c = inputs.chemical;
    PlantRecord p = inputs.plant;
    MassBalanceTotals totals;
    totals.InflowChemConc_gm3 = inflow;
    TypeArray readyTest{};
    Result<> computed;
    {
        py::gil_scoped_release unlocked;
        computed = modFendraCalcs::ComputeSimulation(c, p, totals, readyTest);
    }
    if (!computed)
        refuse("InputError",
               QStringLiteral("The computation could not finish: ") + qtext(computed.message()),
               qtext(computed.field()));
    return resultDict(c, p, totals, dilution);
}

// An uncertainty run as fendra-cli uncertainty makes it: the summary file's text, the
// sensitivity and samples files' when asked for, the warnings of the unvaried inputs and of the
// spreads.
py::dict uncertainty(const std::string& chemicalJson, const std::string& plantJson,
                     const std::string& inflowText, unsigned long long samples,
                     unsigned long long seed, const std::optional<std::string>& spreads,
                     bool latinHypercube, bool sensitivity, bool keepSamples,
                     std::optional<long long> threads)
{
    Analysis::UncertaintyInput input;
    input.inflowConc_gm3 = inflowOf(inflowText);
    if (samples < 1 || samples > Analysis::MaxSamples)
        refuse(
            "InputError",
            QStringLiteral("The number of samples is %1; it must be a whole number from 1 to %2.")
                .arg(samples)
                .arg(Analysis::MaxSamples),
            QStringLiteral("samples"));
    Analysis::RunControl control;
    control.threads = threadCount(threads);
    if (spreads) {
        const QString path = qtext(*spreads);
        const QResult<QByteArray> bytes = InputFile::Read(path, QStringLiteral("spreads file"));
        if (!bytes)
            refuse("InputError", bytes.message(), QStringLiteral("spreads"));
        const Result<> read = modSpreads::ParseSpreads(
            std::string_view(bytes->constData(), std::size_t(bytes->size())), input.overrides);
        if (!read)
            refuse("InputError",
                   QStringLiteral("The spreads file %1 is refused. %2")
                       .arg(path, qtext(read.message())),
                   qtext(read.field()));
    }
    const modSimDocument::Inputs inputs = inputsOf(chemicalJson, plantJson);
    input.chemical = inputs.chemical;
    input.plant = inputs.plant;
    input.samples = samples;
    input.seed = seed;
    input.latinHypercube = latinHypercube;
    input.sensitivity = sensitivity;
    input.keepSampleInputs = keepSamples;
    input.keepSampleResults = keepSamples;

    std::vector<std::string> ignored;
    std::vector<std::string> spreadWarnings;
    Analysis::UncertaintyResult result;
    std::string summary, sensitivityText, samplesText;
    {
        py::gil_scoped_release unlocked;
        ChemicalRecord base = input.chemical;
        PlantRecord basePlant = input.plant;
        modUncertainty::SamplingBase(base, basePlant);
        const std::vector<modSpreads::VariedInput> varied =
            modSpreads::VariedInputs(base, basePlant, input.overrides, &ignored);
        spreadWarnings = modSpreads::SpreadWarnings(varied, input.overrides);
        result = modUncertainty::RunUncertainty(input, control);
        if (result.finished) {
            summary = modAnalysisCsv::SummaryCsv(result);
            if (sensitivity)
                sensitivityText = modAnalysisCsv::SensitivityCsv(result);
            if (keepSamples)
                samplesText = modAnalysisCsv::SamplesCsv(result);
        }
    }
    if (!result.finished)
        refuse("InputError",
               QStringLiteral("The computation could not finish: ") + qtext(result.failure));
    py::dict d;
    d["summary"] = py::bytes(summary);
    d["sensitivity"] =
        sensitivity ? py::object(py::bytes(sensitivityText)) : py::object(py::none());
    d["samples"] = keepSamples ? py::object(py::bytes(samplesText)) : py::object(py::none());
    d["warnings"] = result.warnings;
    d["ignored"] = ignored;
    d["spread_warnings"] = spreadWarnings;
    d["implausible_samples"] = result.implausibleSamples;
    return d;
}

// A simulation document, read with the checks of the program's reader; computed again by run().
class Document {
public:
    static Document read(const std::string& path)
    {
        QResult<modSimDocument::Document> read = modSimDocument::ReadFile(qtext(path));
        if (!read) {
            const bool impossible = read.impossibleValue();
            refuse(impossible ? "InputError" : "DocumentError",
                   QStringLiteral("The simulation document %1 cannot be %2: %3")
                       .arg(qtext(path),
                            impossible ? QStringLiteral("computed") : QStringLiteral("read"),
                            read.message()),
                   read.error().field);
        }
        Document d;
        d.m_document = std::move(read).value();
        return d;
    }

    py::bytes chemical() const
    {
        return bytesOf(modSimDocument::ChemicalJson(m_document.chemical));
    }
    py::bytes plant() const { return bytesOf(modSimDocument::PlantJson(m_document.plant)); }
    float inflow() const { return m_document.InflowChemConc_gm3; }
    float dilution() const { return m_document.Dilution; }
    std::string simId() const { return m_document.SimID; }
    std::string comments() const { return m_document.Comments; }
    bool computed() const { return m_state.has_value(); }

    // Computes the document's simulation as fendra-cli run --open does; the results replace
    // those the document saved.
    py::dict run()
    {
        SimulationState state;
        modGeneral::SetVersionTexts(state.General);
        modGeneral::SetUnitSigns(state.General);
        modSimDocument::Restore(m_document, state);
        Result<> computed;
        {
            py::gil_scoped_release unlocked;
            computed = modFendraCalcs::ComputeSimulation(state.Chemical, state.Plant, state.Totals,
                                                         state.General.ReadyTestHalfLives);
        }
        if (!computed)
            refuse("InputError",
                   QStringLiteral("The computation could not finish: ") + qtext(computed.message()),
                   qtext(computed.field()));
        modGeneral::StampDateAndTime(state.General);
        m_state = state;
        return resultDict(state.Chemical, state.Plant, state.Totals, state.Dilution);
    }

    // Saves the document as Save Simulation does; only a computed document, whose results it
    // then carries.
    void save(const std::string& path) const
    {
        if (!m_state)
            refuse("Error", QStringLiteral("The document is saved after it is computed: call "
                                           "run() first."));
        const modSimDocument::Document document =
            modSimDocument::FromState(*m_state, m_document.sources, QDateTime::currentDateTime());
        const QResult<> saved = modSimDocument::Save(qtext(path), document);
        if (!saved)
            refuse("Error", saved.message());
    }

private:
    modSimDocument::Document m_document;
    std::optional<SimulationState> m_state;
};

// The comparison file of fendra-cli compare for these documents.
py::bytes compare(const std::vector<std::string>& paths, std::optional<std::string> dilutionText,
                  const std::string& difference)
{
    double dilution = modAssessment::DefaultDilution;
    if (dilutionText)
        dilution = dilutionOf(*dilutionText);
    modCompareTable::Difference kind = modCompareTable::Difference::None;
    if (difference == "absolute")
        kind = modCompareTable::Difference::Absolute;
    else if (difference == "relative")
        kind = modCompareTable::Difference::Relative;
    else if (!difference.empty())
        refuse("InputError",
               QStringLiteral("The difference is \"absolute\" or \"relative\", not \"%1\".")
                   .arg(qtext(difference)),
               QStringLiteral("difference"));
    const auto count = static_cast<qsizetype>(paths.size());
    if (count < modCompareTable::LeastSimulations || count > modCompareTable::MostSimulations)
        refuse("InputError",
               QStringLiteral("A comparison needs %1 to %2 simulation documents, not %3.")
                   .arg(modCompareTable::LeastSimulations)
                   .arg(modCompareTable::MostSimulations)
                   .arg(count),
               QStringLiteral("paths"));
    std::vector<modCompareTable::Simulation> simulations;
    for (const std::string& path : paths) {
        QResult<modCompareTable::Simulation> c = modCompareTable::FromFile(qtext(path));
        if (!c)
            refuse(c.impossibleValue() ? "InputError" : "DocumentError", c.message(),
                   c.error().field);
        simulations.push_back(std::move(c).value());
    }
    const modCompareTable::Table table = modCompareTable::Build(simulations, dilution);
    return bytesOf(modCompareTable::ToCsv(table, kind));
}

// The module prints nothing: Qt's own notes (plugins, connections) are not the user's business
// in a script; every failure the user must know comes back as a fendra.Error.
void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

PYBIND11_MODULE(_core, m)
{
    m.doc() = "The compiled part of fendra: use the package fendra itself.";
    qInstallMessageHandler(quietMessages);
    // The name the user's folders are made from, as fendra-cli names them.
    QCoreApplication::setApplicationName(QStringLiteral("Fendra"));
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p)
                std::rethrow_exception(p);
        } catch (const Refusal& r) {
            raise(r);
        }
    });
    m.attr("__version__") = FENDRA_VERSION;
    m.attr("PROGRAM_FOLDER_FROM_PACKAGE") = FENDRA_PROGRAM_FROM_PACKAGE;
    m.attr("BATCH_COLUMNS") = modAnalysisCsv::BatchColumns();
    m.attr("BATCH_VALUE_COLUMNS") = modAnalysisCsv::BatchValueColumns();
    // The columns of the tables that hold texts, whatever their cells look like.
    std::vector<std::string> textColumns = {
        InputFields::ChemicalFields[InputFields::ChemName].column,
        InputFields::PlantFields[InputFields::PlantName].column};
    for (const InputFields::TextField& f : InputFields::ChemicalTextFields)
        textColumns.emplace_back(f.column);
    for (const InputFields::TextField& f : InputFields::PlantTextFields)
        textColumns.emplace_back(f.column);
    m.attr("TEXT_COLUMNS") = textColumns;
    m.attr("RESULT_NAMES") =
        std::vector<std::string>(Analysis::ResultNames.begin(), Analysis::ResultNames.end());

    py::class_<Database>(m, "Database", "A model database, opened as fendra-cli opens it.")
        .def(py::init<const std::optional<std::string>&, const std::string&, bool,
                      std::optional<int>>(),
             py::arg("path"), py::arg("program_folder"), py::arg("writable"),
             py::arg("busy_wait_ms"))
        .def_property_readonly("path", &Database::path)
        .def_property_readonly("read_only", &Database::readOnly)
        .def_property_readonly("notice", &Database::notice, "What opening found and did.")
        .def("names", &names, py::arg("table"), "The stored names of a table, in table order.")
        .def("export", &exportTable, py::arg("table"), "The table as the export's CSV file.")
        .def("import_table", &importTable, py::arg("table"), py::arg("path"), py::arg("update"),
             "Stores a CSV file of the table export as fendra-cli import does.")
        .def(
            "chemical",
            [](Database& d, const std::string& name) {
                return storedRow<ChemicalRecord>(d, name, true);
            },
            py::arg("name"), "The stored chemical as a document's section (JSON).")
        .def(
            "plant",
            [](Database& d, const std::string& name) {
                return storedRow<PlantRecord>(d, name, false);
            },
            py::arg("name"), "The stored plant as a document's section (JSON).");

    m.def(
        "check_batch_numbers",
        [](const std::string& inflow, const std::string& dilution) {
            inflowOf(inflow);
            dilutionOf(dilution);
        },
        py::arg("inflow"), py::arg("dilution"), "Refuses an inflow or dilution the batch refuses.");
    m.def("batch_size", &batchSize, py::arg("db"), py::arg("chemicals"), py::arg("plants"),
          "How many chemicals and plants the batch of these names takes.");
    m.def("batch_csv", &batchCsv, py::arg("db"), py::arg("chemicals"), py::arg("plants"),
          py::arg("inflow"), py::arg("dilution"), py::arg("threads"), py::arg("first") = 0,
          py::arg("count") = py::none(),
          "The batch file of fendra-cli batch (of count chemicals from the first).");
    m.def("run", &run, py::arg("chemical"), py::arg("plant"), py::arg("inflow"),
          py::arg("dilution"), "One simulation of a chemical and plant given as JSON sections.");
    m.def("uncertainty", &uncertainty, py::arg("chemical"), py::arg("plant"), py::arg("inflow"),
          py::arg("samples"), py::arg("seed"), py::arg("spreads"), py::arg("latin_hypercube"),
          py::arg("sensitivity"), py::arg("keep_samples"), py::arg("threads"),
          "An uncertainty run: the texts of the command's files and the warnings.");
    m.def("compare", &compare, py::arg("paths"), py::arg("dilution"), py::arg("difference"),
          "The comparison file of fendra-cli compare.");

    py::class_<Document>(m, "Document", "A simulation document.")
        .def_static("read", &Document::read, py::arg("path"), "Reads the document at path.")
        .def_property_readonly("chemical", &Document::chemical)
        .def_property_readonly("plant", &Document::plant)
        .def_property_readonly("inflow", &Document::inflow)
        .def_property_readonly("dilution", &Document::dilution)
        .def_property_readonly("sim_id", &Document::simId)
        .def_property_readonly("comments", &Document::comments)
        .def_property_readonly("computed", &Document::computed)
        .def("run", &Document::run, "Computes the document's simulation again.")
        .def("save", &Document::save, py::arg("path"),
             "Saves the computed document with its new results.");
}
