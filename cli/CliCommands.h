#pragma once
// The commands of fendra-cli: listing the stored chemicals and plants, and running one
// simulation from stored entries with a printed summary and, on request, the simulation file.

#include <QString>
#include <QStringList>

class QTextStream;

namespace CliCommands {

// Exit codes, one per kind of failure.
enum ExitCode {
    ExitOk = 0,
    ExitUsage = 2,         // the command line is wrong
    ExitNotFound = 3,      // a chemical or plant name is not stored
    ExitDatabase = 4,      // the database file is missing or cannot be read
    ExitNotComputed = 5,   // the computation could not finish
    ExitFileNotWritten = 6 // the simulation file could not be written
};

// Runs the command line (without the program name). appDir is the folder of the program, where
// the default database lies. Results go to out, failures to err.
int Run(const QStringList& arguments, const QString& appDir, QTextStream& out, QTextStream& err);

} // namespace CliCommands
