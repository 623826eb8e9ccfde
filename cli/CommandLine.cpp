// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include "cli/CliUsage.h"
#include "core/ShownText.h"
#include "documents/modCompareTable.h"

#include <QTextStream>

#include <algorithm>

namespace CliCommands {

bool named(const Names& names, const QString& name)
{
    return std::any_of(names.begin(), names.end(),
                       [&name](const char* n) { return name == QLatin1String(n); });
}

ExitCode usageError(QTextStream& err, const QString& message)
{
    err << "fendra-cli: " << ShownText::OneLine(message) << "\n\n" << usageText();
    return ExitUsage;
}

QResult<CommandLine> parse(const QStringList& arguments, const Command& command)
{
    CommandLine line;
    // A mistake after --help still asks for the help.
    const auto mistake = [&line](const QString& sentence) -> QResult<CommandLine> {
        if (line.help)
            return line;
        return QFailure{sentence};
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (!arg.startsWith(QStringLiteral("--"))) {
            line.positional << arg;
            continue;
        }
        QString name = arg.mid(2);
        if (name == QStringLiteral("help")) {
            line.help = true;
            continue;
        }
        if (named(command.flags, name)) {
            line.flags << name;
            continue;
        }
        QString value;
        const qsizetype equals = name.indexOf(u'=');
        if (equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            return mistake(QStringLiteral("The option %1 needs a value.").arg(arg));
        }
        if (name != QStringLiteral("db") && !named(command.options, name)) {
            return mistake(QStringLiteral("Unknown option --%1.").arg(name));
        }
        if (line.options.contains(name) && !named(command.repeatable, name)) {
            return mistake(QStringLiteral("The option --%1 is given twice.").arg(name));
        }
        line.options[name] = value;
        line.repeated[name] << value;
    }
    return line;
}

QResult<> checkArguments(const Command& command, CommandLine& line)
{
    const QString name = QLatin1String(command.name);
    switch (command.arguments) {
    case Arguments::None:
        if (line.positional.isEmpty())
            return {};
        return QFailure{
            QStringLiteral("%1 takes options only, not \"%2\".").arg(name, line.positional[0])};
    case Arguments::Table:
        if (line.positional.size() != 1)
            return QFailure{QStringLiteral("%1 needs one of: chemicals, plants.").arg(name)};
        break;
    case Arguments::TableAndFile:
        if (line.positional.size() != 2)
            return QFailure{QStringLiteral("%1 needs chemicals or plants and a file.").arg(name)};
        break;
    case Arguments::Documents:
        if (line.positional.size() < modCompareTable::LeastSimulations ||
            line.positional.size() > modCompareTable::MostSimulations)
            return QFailure{QStringLiteral("%1 needs %2 to %3 simulation documents, not %4.")
                                .arg(name)
                                .arg(modCompareTable::LeastSimulations)
                                .arg(modCompareTable::MostSimulations)
                                .arg(line.positional.size())};
        return {};
    }
    const QString& table = line.positional[0];
    if (table == QStringLiteral("chemicals"))
        line.table = TableTransfer::Table::Chemicals;
    else if (table == QStringLiteral("plants"))
        line.table = TableTransfer::Table::Plants;
    else
        return QFailure{
            QStringLiteral("%1 knows chemicals and plants, not \"%2\".").arg(name, table)};
    return {};
}

int runCommand(const Command& command, const QStringList& arguments, const QString& appDir,
               QTextStream& out, QTextStream& err, const ReportWriters& writers,
               std::optional<int> busyWait_ms)
{
    QResult<CommandLine> parsed = parse(arguments, command);
    if (!parsed)
        return usageError(err, parsed.message());
    CommandLine& line = *parsed;
    if (line.help)
        return help(out, appDir);
    if (const QResult<> checked = checkArguments(command, line); !checked)
        return usageError(err, checked.message());
    for (const char* required : command.required) {
        if (!line.given(required))
            return usageError(err, QStringLiteral("%1 needs --%2.")
                                       .arg(QLatin1String(command.name), QLatin1String(required)));
    }
    return command.handler({line, appDir, out, err, writers, busyWait_ms});
}

} // namespace CliCommands
