// The module fendra-cli-report.so: the printed report and the uncertainty report, with the
// widget, chart and print libraries they need.
#include "CliReportModule.h"

#include "modPrintReport.h"

#include <QApplication>

namespace {

QCoreApplication* makeApplication(int& argc, char** argv)
{
    return new QApplication(argc, argv);
}

QString writeReport(const QString& path, const SimulationState& state,
                    CliCommands::ReportPages pages)
{
    return modPrintReport::WritePdf(path, state, {pages.tables, pages.diagrams, pages.charts},
                                    true);
}

constexpr CliReportFunctions Functions = {makeApplication, writeReport, nullptr};

} // namespace

extern "C" const CliReportFunctions* fendraCliReportFunctions()
{
    return &Functions;
}
