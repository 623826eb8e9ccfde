// SPDX-License-Identifier: GPL-3.0-or-later
// export chemicals|plants: a table written as a CSV file.

#include "cli/CommandHandlers.h"

#include "cli/CliShared.h"
#include "core/modFileWriter.h"

#include <QIODevice>
#include <QTextStream>

namespace CliCommands {

int exportTable(const Call& call)
{
    const QString path = call.line.value("out");
    ModelDatabase db;
    if (const Step<> opened = openDatabase(db, call); !opened)
        return opened.error();
    if (const Step<> checked = checkOutputs(call, {{"out", "exported table"}}); !checked)
        return checked.error();
    // Written as the rows are read, so that a table of any size takes a piece of memory only.
    int rows = 0;
    QResult<> status;
    const QResult<> written = modFileWriter::WriteFile(path, [&](QIODevice& device) {
        status = TableTransfer::ExportTable(
            db, call.line.table,
            [&device](const QByteArray& piece) { return device.write(piece) == piece.size(); },
            &rows);
        return status.ok();
    });
    if (!status.ok())
        return databaseFailure(call.err, status.error());
    if (!written.ok()) {
        call.out.flush();
        call.err << "fendra-cli: The exported table " << oneLine(path)
                 << " could not be written: " << oneLine(written.message()) << '\n';
        return ExitFileNotWritten;
    }
    call.out << "Exported " << rows << ' ' << call.line.positional[0] << " to " << oneLine(path)
             << ".\n";
    return ExitOk;
}

} // namespace CliCommands
