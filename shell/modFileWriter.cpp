// SPDX-License-Identifier: GPL-3.0-or-later
#include "modFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace modFileWriter {

namespace {

// Bytes gathered before one write call.
constexpr qsizetype ChunkSize = 1 << 16;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::system_category().message(error));
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO (named pipe)");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (!S_ISREG(mode))
        return QStringLiteral("not a regular file");
    return {};
}

// The file a write to path lands in: a link is followed to the file it names, so that the link
// stays a link and its file gets the new content.
QString resolvedTarget(const QString& path)
{
    QString target = QFileInfo(path).absoluteFilePath();
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

// A hidden name in the target's folder that keeps within the file system's name length.
QByteArray temporaryName(const QByteArray& folder, const QByteArray& fileName)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = '.' + fileName.left(200) + '.';
    for (int i = 0; i < 8; ++i)
        name += Letters[QRandomGenerator::global()->bounded(int(sizeof(Letters) - 1))];
    return folder + '/' + name + ".part";
}

// The writing end of the temporary file: gathers what is written into chunks and writes each
// with a checked system call. After the first failure every write fails.
class CheckedDevice : public QIODevice {
public:
    CheckedDevice(int fd, const SystemCalls& calls) : m_fd(fd), m_calls(calls)
    {
        m_buffer.reserve(ChunkSize);
    }

    bool isSequential() const override { return true; }
    int error() const { return m_error; }

    // Writes what is still gathered.
    bool drain()
    {
        const char* data = m_buffer.constData();
        qsizetype left = m_buffer.size();
        while (left > 0 && m_error == 0) {
            errno = 0;
            const ssize_t written = m_calls.write(m_fd, data, size_t(left));
            if (written < 0) {
                if (errno != EINTR)
                    m_error = errno != 0 ? errno : EIO;
            } else if (written == 0) {
                m_error = ENOSPC; // no progress: the device takes no more
            } else {
                data += written;
                left -= written;
            }
        }
        m_buffer.clear();
        return m_error == 0;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_error != 0)
            return -1;
        m_buffer.append(data, qsizetype(size));
        if (m_buffer.size() >= ChunkSize && !drain())
            return -1;
        return size;
    }

private:
    int m_fd;
    const SystemCalls& m_calls;
    QByteArray m_buffer;
    int m_error = 0;
};

// Flushes the folder's entry of the renamed file to disk. The target is already replaced when
// this runs, so a folder that cannot be flushed (some file systems refuse) is not a failure.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

WriteResult failure(int error)
{
    return {false, systemReason(error)};
}

} // namespace

SystemCalls RealSystemCalls()
{
    return {::write, ::fsync, ::rename};
}

QString NonRegularKind(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return kindOf(st.st_mode);
}

WriteResult WriteFile(const QString& path, const QByteArray& bytes)
{
    return WriteFile(path, bytes, RealSystemCalls());
}

WriteResult WriteFile(const QString& path, const QByteArray& bytes, const SystemCalls& calls)
{
    return WriteFile(
        path, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); }, calls);
}

WriteResult WriteFile(const QString& path, const Producer& produce)
{
    return WriteFile(path, produce, RealSystemCalls());
}

WriteResult WriteFile(const QString& path, const Producer& produce, const SystemCalls& calls)
{
    if (path.isEmpty())
        return failure(ENOENT);
    const QString target = resolvedTarget(path);
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());

    // An existing target must be a regular file; its permissions (and, for the superuser, its
    // owner) carry over to the new content.
    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return {false, QStringLiteral("it is %1").arg(kindOf(old.st_mode))};

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName(folder, QFile::encodeName(QFileInfo(target).fileName()));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return failure(errno);

    int error = 0;
    if (exists) {
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            error = errno;
        // Run as root, the new file keeps the old one's owner where the file system allows it;
        // where it does not, the file is still written, owned by root.
        if (error == 0 && ::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // best effort: the contents matter more than the owner
        }
    }
    bool produced = true;
    if (error == 0) {
        CheckedDevice device(fd, calls);
        device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        produced = produce(device);
        if (device.error() == 0)
            device.drain();
        error = device.error();
        device.close();
    }
    if (error == 0 && produced && calls.sync(fd) != 0)
        error = errno != 0 ? errno : EIO;
    if (::close(fd) != 0 && error == 0 && produced)
        error = errno;
    if (error == 0 && produced && calls.rename(temporary.constData(), targetName.constData()) != 0)
        error = errno != 0 ? errno : EIO;

    if (error != 0 || !produced) {
        ::unlink(temporary.constData());
        if (error != 0)
            return failure(error);
        return {false, QStringLiteral("the content could not be made")};
    }
    syncFolder(folder);
    return {};
}

namespace {

// Identifies a file: by device and inode when it exists, otherwise by the canonical path of
// its folder and its name.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    QString path;
};

FileIdentity identify(const QString& path)
{
    FileIdentity id;
    struct stat st {};
    const QFileInfo info(path);
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.path = info.canonicalFilePath();
        return id;
    }
    const QString target = resolvedTarget(path);
    const QFileInfo targetInfo(target);
    const QString folder = QFileInfo(targetInfo.absolutePath()).canonicalFilePath();
    id.path = (folder.isEmpty() ? targetInfo.absolutePath() : folder) + QLatin1Char('/') +
              targetInfo.fileName();
    return id;
}

bool sameFile(const FileIdentity& a, const FileIdentity& b)
{
    if (a.exists && b.exists)
        return a.device == b.device && a.inode == b.inode;
    return !a.path.isEmpty() && a.path == b.path;
}

} // namespace

WriteResult CheckTargets(const QList<Target>& targets, const QString& databasePath,
                         const QList<Target>& inputs)
{
    QList<FileIdentity> read;
    for (const Target& input : inputs)
        read << identify(input.path);
    QList<FileIdentity> database;
    if (!databasePath.isEmpty()) {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            database << identify(databasePath + QLatin1String(suffix));
    }
    QList<FileIdentity> seen;
    for (const Target& target : targets) {
        const QString shown = QDir::toNativeSeparators(target.path);
        const FileIdentity id = identify(target.path);
        for (const FileIdentity& db : database) {
            if (sameFile(id, db))
                return WriteResult::failure(
                    QStringLiteral("The %1 \"%2\" is the open model database; choose another file.")
                        .arg(target.what, shown));
        }
        for (qsizetype i = 0; i < read.size(); ++i) {
            if (sameFile(id, read[i]))
                return WriteResult::failure(
                    QStringLiteral("The %1 \"%2\" is the %3 that the run reads; choose another "
                                   "file.")
                        .arg(target.what, shown, inputs[i].what));
        }
        for (qsizetype i = 0; i < seen.size(); ++i) {
            if (sameFile(id, seen[i]))
                return WriteResult::failure(
                    QStringLiteral("The %1 \"%2\" is the same file as the %3; choose another file.")
                        .arg(target.what, shown, targets[i].what));
        }
        const QString kind = NonRegularKind(target.path);
        if (!kind.isEmpty())
            return WriteResult::failure(
                QStringLiteral("The %1 \"%2\" is %3, not a file; choose another name.")
                    .arg(target.what, shown, kind));
        seen << id;
    }
    return WriteResult::success();
}

} // namespace modFileWriter
