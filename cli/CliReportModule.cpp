// SPDX-License-Identifier: GPL-3.0-or-later
// The module fendra-cli-report.so: the printed report and the uncertainty report, with the
// widget, chart and print libraries they need.
#include "cli/CliReportModule.h"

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

constexpr CliReportFunctions Functions = {makeApplication, writeReport, writeUncertaintyReport};

} // namespace

extern "C" const CliReportFunctions* fendraCliReportFunctions()
{
    return &Functions;
}
