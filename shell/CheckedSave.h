// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way a window saves files: the target checks first (never the open model database, one
// of the window's inputs, the same file twice or something that is not a regular file), then
// each file through the checked writer, then the status line says where they went.

#include "core/QResult.h"
#include "core/modFileWriter.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace CheckedSave {

// One file: where it goes, what it is in words that fit "The <what> ..." ("batch file"), and
// how it is written (through the checked writer), failing with the sentence the user reads.
struct File {
    QString path;
    QString what;
    std::function<QResult<>(const QString& path)> write;
};

// What the files may not replace: the open model database and the window's inputs.
struct Place {
    QString databasePath;
    QList<modFileWriter::Target> inputs;
};

// The target checks of the files; a refused file fails as FailureKind::ImpossibleValue, so that a
// window can ask for another name.
QResult<> Check(const QList<File>& files, const Place& place);

// Check, then each file in turn; a file that fails stops the rest, its sentence followed by the
// files written before it. Once all are written, the status line of window's main window shows
// announcement with %1 the paths written (none when announcement is empty).
QResult<> Save(QWidget* window, const QList<File>& files, const Place& place,
               const QString& announcement);

// A file of bytes written whole, failing with "The <what> <path> was not written: <reason>".
std::function<QResult<>(const QString& path)> Bytes(const QString& what, const QByteArray& bytes);

} // namespace CheckedSave
