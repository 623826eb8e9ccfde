// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/InputFile.h"

#include "core/modFileWriter.h"

#include <QFile>

#include <algorithm>
#include <new>

namespace InputFile {

namespace {
// Bytes read at a time.
constexpr qint64 Piece = qint64(1) << 16;
} // namespace

QResult<> Open(QFile& file, const QString& path, const QString& what)
{
    const QString kind = modFileWriter::NonRegularKind(path);
    if (!kind.isEmpty())
        return QFailure{QStringLiteral("The %1 %2 is %3, not a file.").arg(what, path, kind)};
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return QFailure{
            QStringLiteral("The %1 %2 cannot be read: %3.").arg(what, path, file.errorString())};
    return {};
}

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
    // A piece at a time, so that only what the file holds is ever asked for (a file that grows
    // while it is read stops at the limit); memory that cannot be had refuses the file.
    try {
        QByteArray bytes;
        bytes.reserve(qsizetype(std::min<qint64>(std::max<qint64>(file.size(), 0), MaxBytes)));
        QByteArray piece;
        for (;;) {
            piece = file.read(std::min<qint64>(Piece, MaxBytes + 1 - bytes.size()));
            if (file.error() != QFileDevice::NoError)
                return unreadable();
            if (piece.isEmpty())
                break;
            bytes += piece;
            if (bytes.size() > MaxBytes)
                return tooLarge();
        }
        return bytes;
    } catch (const std::bad_alloc&) {
        return QFailure{QStringLiteral("The %1 %2 is too large to read in the memory this program "
                                       "may use.")
                            .arg(what, path)};
    }
}

} // namespace InputFile
