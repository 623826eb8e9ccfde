// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/InputFile.h"

#include "core/modFileWriter.h"

#include <QFile>

namespace InputFile {

QResult<QByteArray> Read(const QString& path, const QString& what)
{
    const QString kind = modFileWriter::NonRegularKind(path);
    if (!kind.isEmpty())
        return QFailure{QStringLiteral("The %1 %2 is %3, not a file.").arg(what, path, kind)};
    QFile file(path);
    const auto unreadable = [&] {
        return QFailure{
            QStringLiteral("The %1 %2 cannot be read: %3.").arg(what, path, file.errorString())};
    };
    if (!file.open(QIODevice::ReadOnly))
        return unreadable();
    const auto tooLarge = [&] {
        return QFailure{QStringLiteral("The %1 %2 is larger than 256 MB, the most a command reads.")
                            .arg(what, path)};
    };
    if (file.size() > MaxBytes)
        return tooLarge();
    QByteArray bytes = file.read(MaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return unreadable();
    if (bytes.size() > MaxBytes)
        return tooLarge();
    return bytes;
}

} // namespace InputFile
