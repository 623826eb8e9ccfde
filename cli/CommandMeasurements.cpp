// SPDX-License-Identifier: GPL-3.0-or-later
// fit and validate: a stored chemical fitted to a plant's measured removals, and the model
// computed against a file of measured removals of many chemicals and plants.

#include "cli/CommandHandlers.h"

#include "FendraVersion.h"
#include "analysis/modMeasurements.h"
#include "cli/CliProgress.h"
#include "cli/CliShared.h"
#include "core/NameRules.h"
#include "core/NumberText.h"
#include "model/modRecordCheck.h"
#include "store/MeasurementsFile.h"
#include "store/modDBChemOps.h"

#include <QDate>
#include <QTextStream>

namespace CliCommands {

namespace {

modMeasurements::Sample sampleOf(const MeasurementsFile::Row& row)
{
    modMeasurements::Sample s;
    s.label =
        (row.sample.isEmpty() ? QStringLiteral("line %1").arg(row.line) : row.sample).toStdString();
    s.removal_pct = row.removal_pct;
    s.influent_gm3 = row.influent_gm3;
    s.effluent_gm3 = row.effluent_gm3;
    s.sludge_mgkgVSS = row.sludge_mgkgVSS;
    s.temperature_C = row.temperature_C;
    return s;
}

ExitCode reportRefusals(QTextStream& err, const QList<TableTransfer::Refusal>& refusals)
{
    for (const TableTransfer::Refusal& r : refusals)
        err << "fendra-cli: " << oneLine(TableTransfer::RefusalText(r)) << '\n';
    err << "fendra-cli: " << MeasurementsFile::RefusalSummary(refusals) << '\n';
    return ExitRefusedRows;
}

// The measurements file, read and checked; a refused row is reported and ends the command.
Step<MeasurementsFile::Table> readMeasurements(const Call& call)
{
    QResult<MeasurementsFile::Table> table =
        MeasurementsFile::Read(call.line.value("measurements"));
    if (!table)
        return failure(call.err, table.message(), ExitUsage);
    if (!table->refusals.isEmpty())
        return reportRefusals(call.err, table->refusals);
    return std::move(*table);
}

QString number(std::optional<double> value)
{
    return value ? NumberText::FormatForDisplay(*value) : QString();
}

QString cell(const QString& text, int width)
{
    return text.size() < width ? text.leftJustified(width) : text + QLatin1Char(' ');
}

void printFit(QTextStream& out, const modMeasurements::FitResult& fit, const QString& chemical,
              const QString& plant)
{
    out << "Fit of " << oneLine(chemical) << " at " << oneLine(plant) << "\n\n";
    const int w[] = {20, 10, 10, 12, 14, 12, 8};
    out << cell(QStringLiteral("Sample"), w[0]) << cell(QStringLiteral("Measured"), w[1])
        << cell(QStringLiteral("Fitted"), w[2]) << cell(QStringLiteral("Factor F"), w[3])
        << cell(QStringLiteral("Aeration h"), w[4]) << cell(QStringLiteral("Kd L/kg"), w[5])
        << cell(QStringLiteral("\u00B0C"), w[6]) << "Note\n";
    for (const modMeasurements::SampleFit& s : fit.samples) {
        QString line = cell(oneLine(QString::fromStdString(s.label)), w[0]) +
                       cell(number(s.measured_pct), w[1]);
        if (s.fitted)
            line += cell(number(s.fitted_pct), w[2]) + cell(number(s.factor), w[3]) +
                    cell(number(s.aerationHalfLife_h), w[4]) + cell(number(s.kd), w[5]);
        else
            line += cell(QStringLiteral("-"), w[2]) + cell(QString(), w[3] + w[4] + w[5]);
        line += cell(number(s.temperature_C), w[6]) + QString::fromStdString(s.note);
        out << line.trimmed() << '\n';
    }
    out << '\n';
    if (!fit.pooled) {
        out << "Pooled: " << QString::fromStdString(fit.note) << '\n';
        return;
    }
    const auto interval = [](const modMeasurements::Pooled& p) {
        return p.low ? QStringLiteral("95 % interval %1 to %2").arg(number(p.low), number(p.high))
                     : QStringLiteral("one sample: no interval");
    };
    out << "Pooled factor F (geometric mean of " << fit.factor.samples
        << "): " << number(fit.factor.value) << ", " << interval(fit.factor) << '\n';
    out << "Pooled aeration half-life: " << number(fit.aerationHalfLife_h) << " h\n";
    if (fit.kd)
        out << "Pooled sludge Kd (geometric mean of " << fit.kd->samples
            << "): " << number(fit.kd->value) << " L/kg, " << interval(*fit.kd) << '\n';
    out << "Root-mean-square of the removal residuals at the pooled values: "
        << QString::number(fit.rms_pp, 'f', 2) << " pp\n";
}

// Adds the fitted chemical under name, through the names rule in one transaction.
Step<> storeFit(const Call& call, const QString& chemical, const QString& plant,
                const modMeasurements::FitResult& fit, const std::vector<std::string>& sources)
{
    const QString name = NameRules::Tidy(call.line.value("store"));
    if (!fit.pooled)
        return failure(call.err,
                       QStringLiteral("No sample could be fitted; nothing was stored as \"%1\".")
                           .arg(oneLine(name)),
                       ExitNotComputed);
    ModelDatabase db;
    if (const Step<> opened = openDatabase(db, call, Access::Store); !opened)
        return opened.error();
    const QResult<ChemicalRecord> stored = modDBChemOps::LoadChemical(db, chemical);
    if (!stored)
        return databaseFailure(call.err, stored.error());
    std::size_t fitted = 0;
    for (const modMeasurements::SampleFit& s : fit.samples)
        fitted += s.fitted ? 1 : 0;
    const std::string source =
        modMeasurements::FittedSource(fitted, plant.toStdString(), sources, FENDRA_VERSION,
                                      QDate::currentDate().toString(Qt::ISODate).toStdString());
    const ChemicalRecord record =
        modMeasurements::StoredFit(*stored, fit, name.toStdString(), source);
    if (const Result<> checked = modRecordCheck::CheckChemical(record); !checked.ok())
        return failure(call.err,
                       QStringLiteral("The fitted chemical cannot be stored: %1")
                           .arg(QString::fromStdString(checked.message())),
                       ExitNotComputed);
    if (const QResult<> added = modDBChemOps::AddChemical(db, record); !added.ok()) {
        if (added.busy())
            return failure(call.err, added.message(), ExitDatabaseBusy);
        return failure(
            call.err, QStringLiteral("The fitted chemical was not stored: %1").arg(added.message()),
            db.lastFailure() == ModelDatabase::Failure::Write ? ExitFileNotWritten : ExitUsage);
    }
    call.out << "\nStored the chemical \"" << oneLine(name) << "\" in " << oneLine(db.path())
             << ": " << QString::fromStdString(source) << '\n';
    return {};
}

} // namespace

int fit(const Call& call)
{
    const QString chemical = call.line.value("chemical");
    const QString plant = call.line.value("plant");
    if (call.line.given("store")) {
        const QString name = NameRules::Tidy(call.line.value("store"));
        if (const QResult<> allowed = NameRules::Check(name); !allowed)
            return usageError(call.err, QStringLiteral("--store: ") + allowed.message());
    }
    if (const Step<> checked = checkOutputs(call, {{"out", "fit file"}}); !checked)
        return checked.error();
    const Step<MeasurementsFile::Table> table = readMeasurements(call);
    if (!table)
        return table.error();
    std::vector<modMeasurements::Sample> samples;
    std::vector<std::string> sources;
    for (const MeasurementsFile::Row& row : table->rows) {
        if (NameRules::Key(row.chemical) == NameRules::Key(chemical) &&
            NameRules::Key(row.plant) == NameRules::Key(plant)) {
            samples.push_back(sampleOf(row));
            sources.push_back(row.source.toStdString());
        }
    }
    if (samples.empty())
        return failure(call.err,
                       QStringLiteral("The measurements file %1 holds no sample of \"%2\" at "
                                      "\"%3\".")
                           .arg(call.line.value("measurements"), oneLine(chemical), oneLine(plant)),
                       ExitUsage);
    const Step<Prepared> prepared = loadPrepared(call, Pair{chemical, plant, 1});
    if (!prepared)
        return prepared.error();
    const modMeasurements::FitResult result =
        modMeasurements::Fit(prepared->chemical, prepared->plant, samples);
    printFit(call.out, result, chemical, plant);
    if (call.line.given("out")) {
        if (const Step<> written =
                writeText(call.line.value("out"), modMeasurements::FitCsv(result), "fit file",
                          call.out, call.err);
            !written)
            return written.error();
    }
    if (call.line.given("store")) {
        // Only the sources of the fitted samples name where the values come from.
        std::vector<std::string> fittedSources;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (result.samples[i].fitted)
                fittedSources.push_back(sources[i]);
        }
        if (const Step<> stored = storeFit(call, chemical, plant, result, fittedSources); !stored)
            return stored.error();
    }
    return ExitOk;
}

int validate(const Call& call)
{
    if (call.line.given("pdf") && !call.writers.validation)
        return usageError(call.err,
                          QStringLiteral("This build of fendra-cli cannot write reports."));
    if (const Step<> checked =
            checkOutputs(call, {{"out", "validation file"}, {"pdf", "PDF file"}});
        !checked)
        return checked.error();
    const Step<MeasurementsFile::Table> table = readMeasurements(call);
    if (!table)
        return table.error();

    // Every chemical and plant named, loaded once: a name that is not stored or cannot be
    // computed refuses its rows.
    ModelDatabase db;
    if (const Step<> opened = openDatabase(db, call); !opened)
        return opened.error();
    const MeasurementsFile::Stored stored = MeasurementsFile::LoadStored(db, *table);
    if (!stored.status.ok())
        return databaseFailure(call.err, stored.status.error());
    if (!stored.refusals.isEmpty())
        return reportRefusals(call.err, stored.refusals);
    std::vector<modMeasurements::ValidationInput> inputs;
    for (qsizetype r = 0; r < table->rows.size(); ++r) {
        const auto [c, p] = stored.ofRow[std::size_t(r)];
        inputs.push_back({&stored.chemicals[c], &stored.plants[p],
                          table->rows[r].chemical.toStdString(), sampleOf(table->rows[r])});
    }

    // A large file takes a while: the bar shows on a terminal.
    CliProgress progress(stderr, "rows");
    const Analysis::RunControl control = withProgress(1, progress, call.err);
    const modMeasurements::Validation validation = modMeasurements::Validate(inputs, &control);
    progress.finish();
    for (std::size_t i = 0; i < validation.predictions.size(); ++i) {
        if (!validation.predictions[i].computed)
            call.err << "fendra-cli: line " << table->rows[qsizetype(i)].line
                     << ": the computation could not finish: "
                     << QString::fromStdString(validation.predictions[i].problem) << '\n';
    }
    modPrintMeasurements::Report report;
    report.file = call.line.value("measurements");
    call.out << "Validation of " << oneLine(report.file) << '\n';
    for (const std::string& line : modMeasurements::SummaryLines(validation.overall)) {
        report.summary << QString::fromStdString(line);
        call.out << "  " << QString::fromStdString(line) << '\n';
    }
    for (const auto& [name, summary] : validation.perChemical) {
        const QString shown = oneLine(QString::fromStdString(name));
        call.out << '\n' << shown << '\n';
        QStringList lines;
        for (const std::string& line : modMeasurements::SummaryLines(summary)) {
            lines << QString::fromStdString(line);
            call.out << "  " << QString::fromStdString(line) << '\n';
        }
        report.perChemical.append({shown, lines});
    }
    std::vector<std::string> header;
    for (const QString& h : table->header)
        header.push_back(h.toStdString());
    std::vector<std::vector<std::string>> cells;
    for (qsizetype r = 0; r < table->rows.size(); ++r) {
        std::vector<std::string> row;
        for (const QString& c : table->rows[r].cells)
            row.push_back(c.toStdString());
        cells.push_back(std::move(row));
        const modMeasurements::Prediction& p = validation.predictions[std::size_t(r)];
        if (p.computed)
            report.points.append(QPointF(table->rows[r].removal_pct, p.predicted_pct));
    }
    call.out << '\n';
    if (const Step<> written = writeText(call.line.value("out"),
                                         modMeasurements::ValidationCsv(header, cells, validation),
                                         "validation file", call.out, call.err);
        !written)
        return written.error();
    if (call.line.given("pdf")) {
        report.versionText = QStringLiteral("Fendra " FENDRA_VERSION);
        call.out.flush();
        if (const QResult<> written = call.writers.validation(call.line.value("pdf"), report);
            !written)
            return failure(call.err, written.message(), ExitFileNotWritten);
        call.out << "The report was written: " << oneLine(call.line.value("pdf")) << '\n';
    }
    return ExitOk;
}

} // namespace CliCommands
