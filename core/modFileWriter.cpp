// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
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

// Where a write to a path lands, with every link on the way followed by the writer itself.
struct Resolved {
    QString path;    // absolute, without links; "" when refused
    QString refusal; // why the path is refused: "it is a link owned by another user ..."
};

QString ownedByAnotherUser()
{
    return QStringLiteral("it is a link owned by another user in a shared folder");
}

// Follows the links of path one name at a time, as the system does when it opens a file, and
// applies the system's rule for shared folders whatever the system's own setting: in a folder
// that everyone may write to and that keeps each entry to its owner (the sticky bit), a link is
// followed only when it belongs to the caller or to the folder's owner. Anyone else could have
// planted it there to make the caller replace a file of their choosing. A chain of more than
// 40 links (a loop) is refused too, instead of the last link being replaced.
Resolved resolveLinks(const QString& path)
{
    constexpr int MaxLinks = 40;
    // Taken as written, not cleaned: "link/.." is the folder above the link's file.
    const QString absolute = path.startsWith(u'/') ? path : QDir::currentPath() + u'/' + path;
    QStringList pending = absolute.split(u'/', Qt::SkipEmptyParts);
    QString resolved;
    int links = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            resolved.truncate(std::max<qsizetype>(0, resolved.lastIndexOf(u'/')));
            continue;
        }
        const QString candidate = resolved + u'/' + part;
        const QByteArray name = QFile::encodeName(candidate);
        struct stat entry {};
        if (::lstat(name.constData(), &entry) != 0) {
            // A missing name ends the walk: what follows it cannot exist either, and the system
            // reports that when the file is made.
            resolved = candidate;
            break;
        }
        if (!S_ISLNK(entry.st_mode)) {
            resolved = candidate;
            continue;
        }
        if (++links > MaxLinks)
            return {{}, QStringLiteral("it is a link loop (its links never reach a file)")};
        const QByteArray folderName =
            QFile::encodeName(resolved.isEmpty() ? QStringLiteral("/") : resolved);
        struct stat folder {};
        if (::stat(folderName.constData(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
            (folder.st_mode & S_IWOTH) != 0 && entry.st_uid != ::geteuid() &&
            entry.st_uid != folder.st_uid)
            return {{}, ownedByAnotherUser()};
        QByteArray target(qsizetype(entry.st_size > 0 ? entry.st_size : 4096) + 1,
                          Qt::Uninitialized);
        const ssize_t length = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (length < 0 || length >= target.size()) {
            resolved = candidate; // changed while read: the system decides when the file is made
            continue;
        }
        target.truncate(qsizetype(length));
        const QString to = QFile::decodeName(target);
        if (to.startsWith(u'/'))
            resolved.clear();
        pending = to.split(u'/', Qt::SkipEmptyParts) + pending;
    }
    for (const QString& rest : pending)
        resolved += u'/' + rest;
    return {resolved.isEmpty() ? QStringLiteral("/") : resolved, {}};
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

// The temporary files of the writes in progress, for a signal handler that removes them before
// the program ends. A slot is free (0), settling (1: its file is being made, or is taking its
// target's place) or holds the path of a temporary file that exists (2). The handler removes
// the files of the slots that hold one and waits for a settling slot, which another thread is
// changing with its signals held.
constexpr int PendingSlots = 8;
constexpr std::size_t MaxPendingPath = 4096;
struct PendingFile {
    std::atomic<int> state{0};
    char path[MaxPendingPath] = {};
};
PendingFile g_pending[PendingSlots];
std::atomic<int> g_filesWritten{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Holds this thread's signals back while it lives, so that a temporary file never exists
// without its name in a slot, nor a name stays in a slot once its file has replaced the target.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &m_before);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_before;
};

// The slot of one write's temporary file. Every change is made with the signals held.
class PendingRegistration {
public:
    PendingRegistration() = default;
    ~PendingRegistration() { release(); }
    PendingRegistration(const PendingRegistration&) = delete;
    PendingRegistration& operator=(const PendingRegistration&) = delete;

    // Takes a free slot (or keeps this one) for path, settling; false when none is free or the
    // path is too long, and the file is then made without a slot.
    bool settle(const QByteArray& path)
    {
        if (std::size_t(path.size()) >= MaxPendingPath)
            return false;
        for (int i = 0; i < PendingSlots && m_slot < 0; ++i) {
            int free = 0;
            if (g_pending[i].state.compare_exchange_strong(free, 1))
                m_slot = i;
        }
        if (m_slot < 0)
            return false;
        g_pending[m_slot].state.store(1);
        std::memcpy(g_pending[m_slot].path, path.constData(), std::size_t(path.size()) + 1);
        return true;
    }
    // The file of the settling slot exists now.
    void exists()
    {
        if (m_slot >= 0)
            g_pending[m_slot].state.store(2);
    }
    // The file of the slot is gone (or was never made): the slot is free again.
    void release()
    {
        if (m_slot >= 0)
            g_pending[m_slot].state.store(0);
        m_slot = -1;
    }
    // Marks the slot settling while its file takes the target's place.
    void settling()
    {
        if (m_slot >= 0)
            g_pending[m_slot].state.store(1);
    }

private:
    int m_slot = -1;
};

QResult<> failure(int error)
{
    return QFailure{systemReason(error)};
}

} // namespace

void RemoveTemporaryFiles() noexcept
{
    for (PendingFile& pending : g_pending) {
        int state = pending.state.load();
        while (state == 1)
            state = pending.state.load();
        if (state == 2)
            ::unlink(pending.path);
    }
}

bool AnyFileWritten() noexcept
{
    return g_filesWritten.load() > 0;
}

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

QResult<> WriteFile(const QString& path, const QByteArray& bytes)
{
    return WriteFile(path, bytes, RealSystemCalls());
}

QResult<> WriteFile(const QString& path, const QByteArray& bytes, const SystemCalls& calls)
{
    return WriteFile(
        path, [&bytes](QIODevice& out) { return out.write(bytes) == bytes.size(); }, calls);
}

QResult<> WriteFile(const QString& path, const Producer& produce)
{
    return WriteFile(path, produce, RealSystemCalls());
}

namespace {

// What filling the temporary file gave: the system's error (0 for none), and when the content
// could not be made, why ("" for the writer's own sentence).
struct Filled {
    int error = 0;
    bool made = true;
    QString why;
};
using Fill = std::function<Filled(int fd, const QByteArray& temporary)>;

// The one way a file is made: a temporary file beside the target with the target's permissions
// (or those of permissionsOf), filled, flushed, closed and renamed onto the target. Whatever
// happens, including an exception thrown while it is filled (memory that cannot be had), the
// temporary file does not outlive the call unless it became the target.
QResult<> writeThrough(const QString& path, const QString& permissionsOf, const Fill& fill,
                       const SystemCalls& calls)
{
    if (path.isEmpty())
        return failure(ENOENT);
    const Resolved resolved = resolveLinks(path);
    if (!resolved.refusal.isEmpty())
        return QFailure{resolved.refusal};
    const QString& target = resolved.path;
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());

    // An existing target must be a regular file; its permissions (and, for the superuser, its
    // owner) carry over to the new content, or those of permissionsOf when it is given.
    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return QFailure{QStringLiteral("it is %1").arg(kindOf(old.st_mode))};
    struct stat like = old;
    bool keepMode = exists;
    if (!permissionsOf.isEmpty())
        keepMode = ::stat(QFile::encodeName(permissionsOf).constData(), &like) == 0;

    QByteArray temporary;
    int fd = -1;
    int openError = 0;
    PendingRegistration pending;
    {
        const SignalsHeld held;
        // Readable by the owner alone until it has the permissions it keeps, so that a copy of a
        // private file is never readable by others on the way.
        const mode_t initial = keepMode ? 0600 : 0666;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temporary = temporaryName(folder, QFile::encodeName(QFileInfo(target).fileName()));
            pending.settle(temporary);
            fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, initial);
            openError = errno;
            if (fd < 0 && openError != EEXIST)
                break;
        }
        if (fd >= 0)
            pending.exists();
        else
            pending.release();
    }
    if (fd < 0)
        return failure(openError);
    const auto abandon = [&] {
        const SignalsHeld held;
        ::unlink(temporary.constData());
        pending.release();
    };

    int error = 0;
    if (keepMode) {
        // Run as root, the new file keeps the old one's owner where the file system allows it;
        // where it does not, the file is still written, owned by root. The owner first: a
        // change of owner clears the set-user and set-group bits.
        if (::geteuid() == 0 && ::fchown(fd, like.st_uid, like.st_gid) != 0) {
            // best effort: the contents matter more than the owner
        }
        if (::fchmod(fd, like.st_mode & 07777) != 0)
            error = errno;
    }
    Filled filled;
    if (error == 0) {
        try {
            filled = fill(fd, temporary);
        } catch (...) {
            ::close(fd);
            abandon();
            throw;
        }
        error = filled.error;
    }
    const bool made = filled.made;
    if (error == 0 && made && calls.sync(fd) != 0)
        error = errno != 0 ? errno : EIO;
    if (::close(fd) != 0 && error == 0 && made)
        error = errno;
    if (error == 0 && made) {
        const SignalsHeld held;
        pending.settling();
        if (calls.rename(temporary.constData(), targetName.constData()) != 0) {
            error = errno != 0 ? errno : EIO;
            pending.exists();
        } else {
            g_filesWritten.fetch_add(1);
            pending.release();
        }
    }

    if (error != 0 || !made) {
        abandon();
        if (error != 0)
            return failure(error);
        if (!filled.why.isEmpty())
            return QFailure{filled.why};
        return QFailure{QStringLiteral("the content could not be made")};
    }
    syncFolder(folder);
    return {};
}

} // namespace

QResult<> WriteFile(const QString& path, const Producer& produce, const SystemCalls& calls)
{
    return writeThrough(
        path, {},
        [&](int fd, const QByteArray&) {
            Filled filled;
            CheckedDevice device(fd, calls);
            device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            filled.made = produce(device);
            if (device.error() == 0)
                device.drain();
            filled.error = device.error();
            device.close();
            return filled;
        },
        calls);
}

QResult<> WriteFileByName(const QString& path, const FileMaker& make, const QString& permissionsOf)
{
    return writeThrough(
        path, permissionsOf,
        [&](int, const QByteArray& temporary) {
            Filled filled;
            const QResult<> made = make(QFile::decodeName(temporary));
            filled.made = made.ok();
            filled.why = made.ok() ? QString() : made.message();
            return filled;
        },
        RealSystemCalls());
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
    const Resolved resolved = resolveLinks(path);
    id.path = resolved.path;
    struct stat st {};
    if (!id.path.isEmpty() && ::stat(QFile::encodeName(id.path).constData(), &st) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
    }
    return id;
}

bool sameFile(const FileIdentity& a, const FileIdentity& b)
{
    if (a.exists && b.exists)
        return a.device == b.device && a.inode == b.inode;
    return !a.path.isEmpty() && a.path == b.path;
}

} // namespace

QResult<> CheckTargets(const QList<Target>& targets, const QString& databasePath,
                       const QList<Target>& inputs)
{
    QList<FileIdentity> read;
    for (const Target& input : inputs)
        read << identify(input.path);
    QList<FileIdentity> database;
    if (!databasePath.isEmpty()) {
        // The database keeps its journals beside the file its name leads to, so a database
        // named through a link has them under the linked file's name.
        const QString linked = resolveLinks(databasePath).path;
        for (const QString& name : {databasePath, linked}) {
            for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
                if (!name.isEmpty())
                    database << identify(name + QLatin1String(suffix));
            }
        }
    }
    QList<FileIdentity> seen;
    for (const Target& target : targets) {
        if (target.path.isEmpty())
            return QFailure(
                QStringLiteral("The %1 has no file name; choose a file.").arg(target.what));
        const QString shown = QDir::toNativeSeparators(target.path);
        if (const QString refusal = resolveLinks(target.path).refusal; !refusal.isEmpty())
            return QFailure(QStringLiteral("The %1 \"%2\" is refused: %3; choose another "
                                           "name.")
                                .arg(target.what, shown, refusal));
        const FileIdentity id = identify(target.path);
        for (const FileIdentity& db : database) {
            if (sameFile(id, db))
                return QFailure(
                    QStringLiteral("The %1 \"%2\" is the open model database; choose another file.")
                        .arg(target.what, shown));
        }
        for (qsizetype i = 0; i < read.size(); ++i) {
            if (sameFile(id, read[i]))
                return QFailure(
                    QStringLiteral("The %1 \"%2\" is the %3 that the run reads; choose another "
                                   "file.")
                        .arg(target.what, shown, inputs[i].what));
        }
        for (qsizetype i = 0; i < seen.size(); ++i) {
            if (sameFile(id, seen[i]))
                return QFailure(
                    QStringLiteral("The %1 \"%2\" is the same file as the %3; choose another file.")
                        .arg(target.what, shown, targets[i].what));
        }
        const QString kind = NonRegularKind(target.path);
        if (!kind.isEmpty())
            return QFailure(QStringLiteral("The %1 \"%2\" is %3, not a file; choose another name.")
                                .arg(target.what, shown, kind));
        seen << id;
    }
    return QResult<>();
}

} // namespace modFileWriter
