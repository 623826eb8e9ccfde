// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing side of fendra-cli: the printed report, the uncertainty report and the validation
// report need widgets, charts and printing, which a command that writes no PDF should not load.
// They live in the module fendra-cli-report.so beside the program, loaded only when a PDF is asked
// for.

#include "cli/CliCommands.h"

#include <QString>

class QCoreApplication;

struct CliReportFunctions {
    // The application the report's widgets need, drawn on the offscreen platform.
    QCoreApplication* (*makeApplication)(int& argc, char** argv);
    // The printed report of a computed simulation, or the reason it was not written.
    QResult<> (*writeReport)(const QString& path, const SimulationState& state,
                             CliCommands::ReportPages pages,
                             const modSimDocument::Sources& sources);
    // The uncertainty report, or the reason it was not written.
    QResult<> (*writeUncertaintyReport)(const QString& path,
                                        const CliCommands::UncertaintyReport& report);
    // The validation report, or the reason it was not written.
    QResult<> (*writeValidationReport)(const QString& path,
                                       const CliCommands::ValidationReport& report);
};

// The module's one entry point, found by name after loading.
extern "C" const CliReportFunctions* fendraCliReportFunctions();
inline constexpr const char* CliReportModuleFile = "fendra-cli-report.so";
inline constexpr const char* CliReportEntryPoint = "fendraCliReportFunctions";
