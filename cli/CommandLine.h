// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one reader of fendra-cli's command lines: each command is a row of the command table (its
// options with and without a value, those that may repeat and those that must be given, its
// positional arguments, its usage lines and its handler), and every command line is read against
// its row, so a handler starts from a checked line.

#include "cli/CliCommands.h"
#include "core/QResult.h"
#include "store/TableTransfer.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

class QTextStream;

namespace CliCommands {

// Option names as the command table writes them, without "--".
using Names = std::vector<const char*>;

bool named(const Names& names, const QString& name);

// The positional arguments of a command: none, a table (chemicals or plants), or a table and a
// file.
enum class Arguments { None, Table, TableAndFile, Documents };

// A command line as read against its command's row.
struct CommandLine {
    QStringList positional;
    QMap<QString, QString> options;      // the last value of each option
    QMap<QString, QStringList> repeated; // every value of each option, in the order given
    QStringList flags;                   // options without a value that were given
    bool help = false;                   // --help given as an option
    TableTransfer::Table table = TableTransfer::Table::Chemicals; // the table argument, if any

    bool given(const char* name) const { return options.contains(QLatin1String(name)); }
    QString value(const char* name) const { return options.value(QLatin1String(name)); }
    // The value of an option that may be left out.
    std::optional<QString> optional(const char* name) const
    {
        return given(name) ? std::optional(value(name)) : std::nullopt;
    }
    bool flag(const char* name) const { return flags.contains(QLatin1String(name)); }
};

// What a command works with: its read command line and the program's side of the call.
struct Call {
    const CommandLine& line;
    const QString& appDir;
    QTextStream& out;
    QTextStream& err;
    const ReportWriters& writers;
    std::optional<int> busyWait_ms; // how long the database waits for another program's lock
};

// One row of the command table. Every command also takes --db FILE and --help; the shared
// reading, the help and the usage errors come from the row, the rest is the handler's.
struct Command {
    const char* name;
    Arguments arguments = Arguments::None;
    Names options = {};    // options with a value
    Names flags = {};      // options without one
    Names repeatable = {}; // options that may be given more than once
    Names required = {};   // options that must be given
    const char* usage = "";
    int (*handler)(const Call& call) = nullptr;
};

// The commands, in the order of the usage text (CliCommands.cpp).
std::span<const Command> commands();

// Reports a usage error, then the usage text; returns ExitUsage.
ExitCode usageError(QTextStream& err, const QString& message);

// Reads the arguments after the command name. --help anywhere before a mistake asks for the help;
// an option the row does not know, an option without its value and an option given twice that
// may not repeat are errors: the usage error is the failure.
QResult<CommandLine> parse(const QStringList& arguments, const Command& command);

// The positional arguments against the row: their number, then the table they name; the usage
// error is the failure.
QResult<> checkArguments(const Command& command, CommandLine& line);

// The shared preamble of every command, driven by its row: --help, the usage errors of the line,
// its positional arguments and its required options; then the command's handler.
int runCommand(const Command& command, const QStringList& arguments, const QString& appDir,
               QTextStream& out, QTextStream& err, const ReportWriters& writers,
               std::optional<int> busyWait_ms);

} // namespace CliCommands
