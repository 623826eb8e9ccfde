// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CheckedSave.h"

#include "shell/FileChoice.h"

#include <QDir>
#include <QStringList>

namespace CheckedSave {

QResult<> Check(const QList<File>& files, const Place& place)
{
    QList<modFileWriter::Target> targets;
    for (const File& f : files)
        targets.append({f.path, f.what});
    const QResult<> checked =
        modFileWriter::CheckTargets(targets, place.databasePath, place.inputs);
    if (!checked)
        return QFailure::refusedValue(checked.message());
    return {};
}

QResult<> Save(QWidget* window, const QList<File>& files, const Place& place,
               const QString& announcement)
{
    if (const QResult<> checked = Check(files, place); !checked)
        return checked;
    QStringList written;
    for (const File& f : files) {
        const QResult<> result = f.write(f.path);
        if (!result) {
            QString text = result.message();
            if (!written.isEmpty())
                text += QStringLiteral("\r\nWritten before it: %1")
                            .arg(written.join(QStringLiteral(", ")));
            return QFailure{text};
        }
        written << QDir::toNativeSeparators(f.path);
    }
    if (window && !announcement.isEmpty())
        FileChoice::announce(window, announcement.arg(written.join(QStringLiteral(", "))));
    return {};
}

std::function<QResult<>(const QString& path)> Bytes(const QString& what, const QByteArray& bytes)
{
    return [what, bytes](const QString& path) -> QResult<> {
        const QResult<> written = modFileWriter::WriteFile(path, bytes);
        if (!written)
            return QFailure{QStringLiteral("The %1 %2 was not written: %3")
                                .arg(what, QDir::toNativeSeparators(path), written.message())};
        return {};
    };
}

} // namespace CheckedSave
