// SPDX-License-Identifier: GPL-3.0-or-later
// export chemicals|plants: a table written as a CSV file.

#include "cli/CommandHandlers.h"

#include "cli/CliShared.h"

#include <QTextStream>

#include <string_view>

namespace CliCommands {

int exportTable(const Call& call)
{
    const QString path = call.line.value("out");
    ModelDatabase db;
    if (const Step<> opened = openDatabase(db, call); !opened)
        return opened.error();
    if (const Step<> checked = checkOutputs(call, {{"out", "exported table"}}); !checked)
        return checked.error();
    QByteArray csv;
    int rows = 0;
    const QResult<> status = TableTransfer::ExportTable(db, call.line.table, csv, &rows);
    if (!status.ok())
        return databaseFailure(call.err, status.error());
    if (const Step<> written =
            writeWhole(path, std::string_view(csv.constData(), std::size_t(csv.size())),
                       "exported table", call.out, call.err);
        !written)
        return written.error();
    call.out << "Exported " << rows << ' ' << call.line.positional[0] << " to " << oneLine(path)
             << ".\n";
    return ExitOk;
}

} // namespace CliCommands
