// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliCommands.h"

#include "cli/CliUsage.h"
#include "cli/CommandHandlers.h"
#include "cli/CommandLine.h"
#include "core/modGeneral.h"

#include <QTextStream>

namespace CliCommands {

// The commands, in the order of the usage text.
std::span<const Command> commands()
{
    static const Command table[] = {
        {.name = "list", .arguments = Arguments::Table, .usage = CliUsage::List, .handler = list},
        {.name = "export",
         .arguments = Arguments::Table,
         .options = {"out"},
         .required = {"out"},
         .usage = CliUsage::Export,
         .handler = exportTable},
        {.name = "import",
         .arguments = Arguments::TableAndFile,
         .flags = {"update", "dry-run"},
         .usage = CliUsage::Import,
         .handler = importTable},
        {.name = "run",
         .options = {"chemical", "plant", "inflow", "id", "comments", "csv", "encoding", "pdf",
                     "pages", "save", "open", "dilution", "temperature", "ph"},
         .usage = CliUsage::Run,
         .handler = run},
        {.name = "batch",
         .options = {"chemical", "plant", "inflow", "out", "threads", "dilution", "temperature",
                     "ph"},
         .repeatable = {"chemical", "plant"},
         .required = {"inflow", "out"},
         .usage = CliUsage::Batch,
         .handler = batch},
        {.name = "uncertainty",
         .options = {"chemical", "plant", "inflow", "samples", "seed", "spreads", "out",
                     "sensitivity", "samples-out", "pdf", "threads"},
         .flags = {"lhs", "plausible-only"},
         .required = {"chemical", "plant", "inflow", "out"},
         .usage = CliUsage::Uncertainty,
         .handler = uncertainty},
        {.name = "compare",
         .arguments = Arguments::Documents,
         .options = {"out", "dilution", "difference"},
         .required = {"out"},
         .usage = CliUsage::Compare,
         .handler = compare},
        {.name = "fit",
         .options = {"chemical", "plant", "measurements", "out", "store"},
         .required = {"chemical", "plant", "measurements"},
         .usage = CliUsage::Fit,
         .handler = fit},
        {.name = "validate",
         .options = {"measurements", "out", "pdf"},
         .required = {"measurements", "out"},
         .usage = CliUsage::Validate,
         .handler = validate},
    };
    return table;
}

std::vector<CommandOptions> CommandTable()
{
    std::vector<CommandOptions> table;
    for (const Command& command : commands()) {
        CommandOptions row{QLatin1String(command.name), {}};
        for (const Names* names : {&command.options, &command.flags}) {
            for (const char* name : *names)
                row.options << QLatin1String(name);
        }
        table.push_back(row);
    }
    return table;
}

int Run(const QStringList& arguments, const QString& appDir, QTextStream& out, QTextStream& err,
        const ReportWriters& writers, std::optional<int> busyWait_ms)
{
    if (arguments.isEmpty())
        return usageError(err, QStringLiteral("No command given."));
    const QString& name = arguments[0];
    if (name == QStringLiteral("--help") || name == QStringLiteral("-h") ||
        name == QStringLiteral("help"))
        return help(out, appDir);
    if (name == QStringLiteral("--version") || name == QStringLiteral("-V")) {
        out << modGeneral::VersionNotice(QStringLiteral("fendra-cli"));
        return ExitOk;
    }
    for (const Command& command : commands()) {
        if (name == QLatin1String(command.name))
            return runCommand(command, arguments.mid(1), appDir, out, err, writers, busyWait_ms);
    }
    return usageError(err, QStringLiteral("Unknown command \"%1\".").arg(name));
}

} // namespace CliCommands
