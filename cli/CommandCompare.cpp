// SPDX-License-Identifier: GPL-3.0-or-later
// compare: simulation documents computed again and written side by side.

#include "cli/CommandHandlers.h"

#include "cli/CliShared.h"
#include "core/AppFolders.h"
#include "core/NumberText.h"
#include "core/modFileWriter.h"
#include "documents/modCompareTable.h"
#include "model/modAssessment.h"

#include <QTextStream>

#include <string_view>
#include <vector>

namespace CliCommands {

// Computes the documents again and writes them side by side.
int compare(const Call& call)
{
    const CommandLine& line = call.line;
    double dilution = modAssessment::DefaultDilution;
    if (line.given("dilution")) {
        double value = 0;
        if (NumberText::CheckEntryText(line.value("dilution"), InputFields::EntryRule::Positive,
                                       &value) != NumberText::EntryCheck::Passed ||
            value < modAssessment::LeastDilution)
            return usageError(call.err,
                              QStringLiteral("--dilution takes a number of at least 1, not "
                                             "\"%1\".")
                                  .arg(line.value("dilution")));
        dilution = value;
    }
    modCompareTable::Difference difference = modCompareTable::Difference::None;
    if (line.given("difference")) {
        const QString kind = line.value("difference").toLower();
        if (kind == QLatin1String("absolute"))
            difference = modCompareTable::Difference::Absolute;
        else if (kind == QLatin1String("relative"))
            difference = modCompareTable::Difference::Relative;
        else
            return usageError(call.err, QStringLiteral("--difference is absolute or relative, "
                                                       "not \"%1\".")
                                            .arg(line.value("difference")));
    }
    // The documents are inputs: the comparison never replaces one of them, nor the database.
    QList<modFileWriter::Target> inputs;
    for (const QString& path : line.positional)
        inputs.append({path, QStringLiteral("simulation document")});
    const QString out = line.value("out");
    const QResult<> checked = modFileWriter::CheckTargets(
        {{out, QStringLiteral("comparison file")}},
        AppFolders::chooseDatabase(call.appDir, AppFolders::userDataFolder(), line.value("db"))
            .path,
        inputs);
    if (!checked.ok())
        return failure(call.err, checked.message(), ExitUsage);

    std::vector<modCompareTable::Simulation> simulations;
    for (const QString& path : line.positional) {
        const QResult<modCompareTable::Simulation> c = modCompareTable::FromFile(path);
        if (!c)
            return failure(call.err, c.message(),
                           c.impossibleValue() ? ExitNotComputed : ExitUsage);
        simulations.push_back(*c);
    }
    const modCompareTable::Table table = modCompareTable::Build(simulations, dilution);
    const QByteArray csv = modCompareTable::ToCsv(table, difference);
    if (const Step<> written =
            writeText(out, std::string_view(csv.constData(), std::size_t(csv.size())),
                      "comparison file", call.out, call.err);
        !written)
        return written.error();
    QStringList differing;
    for (int i = 0; i < table.differing; ++i)
        differing << table.rows[std::size_t(i)].field;
    call.out << (differing.isEmpty() ? QStringLiteral("The documents have the same inputs.")
                                     : QStringLiteral("Inputs that differ: ") +
                                           differing.join(QStringLiteral("; ")) + u'.')
             << '\n';
    return ExitOk;
}

} // namespace CliCommands
