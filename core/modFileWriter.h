// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the programs write a file: the data goes to a temporary file in the target's
// folder, every write, the flush to disk and the closing are checked, and only then does the
// temporary file replace the target in one rename. On any failure (full disk, quota, I/O error,
// missing folder, no permission) the target is left exactly as it was, the temporary file is
// removed and the caller gets the system's reason. A file is never reported as written unless
// WriteFile said so.
//
// Before a run writes its outputs, CheckTargets refuses targets that would destroy something:
// the open model database, the same file named twice, or an existing target that is not a
// regular file (a folder, device, FIFO or socket).
//
// The writer follows links itself, one at a time, and refuses a link that another user planted
// in a shared folder (one that everyone may write to, with the sticky bit) and a loop of links,
// whatever the system's own rule for such links says.

#include "core/QResult.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/types.h>

#include <functional>

class QIODevice;

namespace modFileWriter {

// The system calls the writer makes, one field each. Tests replace one of them to inject a
// failure (a full disk on the third write, a failing flush) without a real faulty disk.
struct SystemCalls {
    std::function<ssize_t(int fd, const void* data, size_t size)> write;
    std::function<int(int fd)> sync;
    std::function<int(const char* from, const char* to)> rename;
};
// The real calls.
SystemCalls RealSystemCalls();

// Each writing routine fails with the system's reason, e.g. "No space left on device".

// Writes bytes as the whole content of path.
QResult<> WriteFile(const QString& path, const QByteArray& bytes);
QResult<> WriteFile(const QString& path, const QByteArray& bytes, const SystemCalls& calls);

// Writes what produce writes into out, for outputs too large to hold in memory or made by a
// writer that takes a device (a text stream, an image or PDF writer). out is open for writing,
// sequential and checked: once a write failed, every later write fails too, and the file is
// abandoned. produce returns false to abandon the file itself (reason: "the content could not
// be made").
using Producer = std::function<bool(QIODevice& out)>;
QResult<> WriteFile(const QString& path, const Producer& produce);
QResult<> WriteFile(const QString& path, const Producer& produce, const SystemCalls& calls);

// Makes the file at path by a routine that writes a file by its name (a copy that the model
// database makes of itself): make gets the name of an empty temporary file in the target's
// folder, which already has the permissions (and, for the superuser, the owner) of the file
// permissionsOf, or of the target when permissionsOf is empty; the file is then flushed and
// takes the target's place as WriteFile's does. A failure of make abandons the file, with its
// sentence as the reason.
using FileMaker = std::function<QResult<>(const QString& temporaryPath)>;
QResult<> WriteFileByName(const QString& path, const FileMaker& make,
                          const QString& permissionsOf = {});

// One output of a run: where it goes and what it is, in words that fit "The <what> ...", for
// example "simulation file" or "report".
struct Target {
    QString path;
    QString what;
};

// Checks the outputs of one run before anything is written. A target must not be the open
// model database (or one of its journal files), must not be the same file as another target
// (compared after following links, so two names of one file count as one), and when it exists
// it must be a regular file; nor may it be one of the run's inputs, which are read after the
// check. A target without a name, a link planted by another user in a shared folder and a loop
// of links are refused too. Fails with one sentence naming the first target refused and why.
// databasePath may be empty.
QResult<> CheckTargets(const QList<Target>& targets, const QString& databasePath,
                       const QList<Target>& inputs = {});

// For a signal handler of a program that ends on a signal: removes the temporary file of every
// write in progress (none of them replaced its target), and says whether this process
// completed any write. Both only read fixed memory and call unlink, so they are safe there.
void RemoveTemporaryFiles() noexcept;
bool AnyFileWritten() noexcept;

// What the file at path is when it exists and is not a regular file: "a folder", "a device",
// "a FIFO (named pipe)", "a socket"; "" for a regular file or no file.
QString NonRegularKind(const QString& path);

} // namespace modFileWriter
