// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/InputFile.h"

#include "core/modFileWriter.h"

#include <QFile>

namespace InputFile {

QString Read(const QString& path, const QString& what, QByteArray& bytes)
{
    bytes.clear();
    const QString kind = modFileWriter::NonRegularKind(path);
    if (!kind.isEmpty())
        return QStringLiteral("The %1 %2 is %3, not a file.").arg(what, path, kind);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The %1 %2 cannot be read: %3.").arg(what, path, file.errorString());
    const auto tooLarge = [&] {
        bytes.clear();
        return QStringLiteral("The %1 %2 is larger than 256 MB, the most a command reads.")
            .arg(what, path);
    };
    if (file.size() > MaxBytes)
        return tooLarge();
    bytes = file.read(MaxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return QStringLiteral("The %1 %2 cannot be read: %3.").arg(what, path, file.errorString());
    }
    if (bytes.size() > MaxBytes)
        return tooLarge();
    return {};
}

} // namespace InputFile
