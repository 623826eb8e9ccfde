// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of fendra-cli's help: what the program does, its commands, options and exit codes,
// and the usage lines of each command, which the command table gives to its rows.

#include <QString>

class QTextStream;

namespace CliUsage {

// What the program does, its commands and options and its exit codes.
extern const char* const HelpText;

// The usage lines of each command.
extern const char* const List;
extern const char* const Export;
extern const char* const Import;
extern const char* const Run;
extern const char* const Batch;
extern const char* const Uncertainty;
extern const char* const Compare;
extern const char* const Fit;
extern const char* const Validate;

} // namespace CliUsage

namespace CliCommands {

// "Usage:" and the usage lines of every command, in the order of the command table.
QString usageText();

// The help, with the model database that a command without --db would use.
int help(QTextStream& out, const QString& appDir);

} // namespace CliCommands
