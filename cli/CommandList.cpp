// SPDX-License-Identifier: GPL-3.0-or-later
// list chemicals|plants: the stored names, one a line, in table order.

#include "cli/CommandHandlers.h"

#include "cli/CliShared.h"

#include <QTextStream>

namespace CliCommands {

int list(const Call& call)
{
    ModelDatabase db;
    if (const int failed = openDatabase(db, call))
        return failed;
    const DbRead<QStringList> names = storedNames(db, call.line.table);
    if (!names.status.ok)
        return databaseFailure(call.err, names.status);
    for (const QString& name : names.value)
        call.out << oneLine(name) << '\n';
    return ExitOk;
}

} // namespace CliCommands
