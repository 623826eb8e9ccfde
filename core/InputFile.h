// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading an input file whole (an import file, a spreads file): only a regular file is read, and
// at most MaxBytes of it, a piece at a time, so that a folder, device or FIFO is never opened, a
// huge file is never held in memory and a small one asks for no more memory than it holds.

#include "core/QResult.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace InputFile {

// The largest input file the programs read.
inline constexpr qint64 MaxBytes = qint64(256) * 1024 * 1024;

// Opens the file at path for reading a piece at a time, whatever its size: only a regular file
// is opened. Fails with the sentence that refuses it, as Read does.
QResult<> Open(QFile& file, const QString& path, const QString& what);

// The bytes of the file at path, or the sentence that refuses it, naming the file as
// "The <what> <path> ...".
QResult<QByteArray> Read(const QString& path, const QString& what);

} // namespace InputFile
