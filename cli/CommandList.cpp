// SPDX-License-Identifier: GPL-3.0-or-later
// list chemicals|plants: the stored names, one a line, in table order.

#include "cli/CommandHandlers.h"

#include "cli/CliShared.h"

#include <QTextStream>

namespace CliCommands {

int list(const Call& call)
{
    ModelDatabase db;
    if (const Step<> opened = openDatabase(db, call); !opened)
        return opened.error();
    const QResult<QStringList> names = storedNames(db, call.line.table);
    if (!names.ok())
        return databaseFailure(call.err, names.error());
    for (const QString& name : names.value())
        call.out << oneLine(name) << '\n';
    return ExitOk;
}

} // namespace CliCommands
