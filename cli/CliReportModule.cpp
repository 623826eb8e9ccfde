// SPDX-License-Identifier: GPL-3.0-or-later
// The module fendra-cli-report.so: the printed report, the uncertainty report and the
// validation report, with the widget, chart and print libraries they need.
#include "cli/CliReportModule.h"

#include "analysis/modPrintMeasurements.h"
#include "analysis/modPrintUncertainty.h"
#include "reports/modPrintReport.h"

#include <QApplication>

namespace {

QCoreApplication* makeApplication(int& argc, char** argv)
{
    return new QApplication(argc, argv);
}

QResult<> writeReport(const QString& path, const SimulationState& state,
                      CliCommands::ReportPages pages, const modSimDocument::Sources& sources)
{
    return modPrintReport::WritePdf(path, state, {pages.tables, pages.diagrams, pages.charts}, true,
                                    sources);
}

QResult<> writeUncertaintyReport(const QString& path, const CliCommands::UncertaintyReport& report)
{
    return modPrintUncertainty::WritePdf(path, report, modPrintReport::CurrentStamp());
}

QResult<> writeValidationReport(const QString& path, const CliCommands::ValidationReport& report)
{
    return modPrintMeasurements::WritePdf(path, report, modPrintReport::CurrentStamp());
}

constexpr CliReportFunctions Functions = {makeApplication, writeReport, writeUncertaintyReport,
                                          writeValidationReport};

} // namespace

extern "C" const CliReportFunctions* fendraCliReportFunctions()
{
    return &Functions;
}
