// SPDX-License-Identifier: GPL-3.0-or-later
// The checked file writer: a failure at any step leaves the old file byte for byte and no
// temporary file; outputs that would destroy the database, each other or a non-file are refused.

#include "core/modFileWriter.h"
#include "tests/support/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

using namespace modFileWriter;
using filefaults::bytesOf;
using filefaults::writeBytes;

namespace {

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::system_category().message(error));
}

QStringList entries(const QTemporaryDir& dir)
{
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

TEST(WriteFile, ReplacesTheOldFileKeepingItsPermissionsAndWritesThroughALink)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(writeBytes(path, QByteArray(100000, 'x')));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ReadOther));
    QResult<> result = WriteFile(path, QByteArrayLiteral("new\r\n"));
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    EXPECT_EQ(bytesOf(path), QByteArrayLiteral("new\r\n"));
    EXPECT_EQ(QFileInfo(path).permissions() & 0xF0FF, // owner, group and others
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    // A link keeps pointing at its file, which gets the new content.
    const QString link = dir.filePath(QStringLiteral("link.csv"));
    ASSERT_TRUE(QFile::link(path, link));
    result = WriteFile(link, QByteArrayLiteral("through the link"));
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(path), QByteArrayLiteral("through the link"));

    // Large content in many small pieces arrives whole.
    QByteArray expected;
    result = WriteFile(path, [&](QIODevice& out) {
        for (int i = 0; i < 50000; ++i) {
            const QByteArray row = QByteArray::number(i) + ",row\r\n";
            expected += row;
            if (out.write(row) != row.size())
                return false;
        }
        return true;
    });
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    EXPECT_EQ(bytesOf(path), expected);
    EXPECT_EQ(entries(dir), (QStringList{QStringLiteral("link.csv"), QStringLiteral("out.csv")}));
}

TEST(WriteFile, AnyFailedStepLeavesTheOldFileAndNoTemporaryFile)
{
    const QByteArray old = QByteArrayLiteral("the old content\r\n");
    const QByteArray large(300000,
                           'y'); // several chunks: the failure comes after some were written
    struct Case {
        const char* name;
        int error;
        int failingWrite; // 0 = the writes succeed
        bool failSync, failRename;
    } cases[] = {
        {"full disk on the first write", ENOSPC, 1, false, false},
        {"quota on a later write", EDQUOT, 3, false, false},
        {"I/O error on the flush", EIO, 0, true, false},
        {"rename refused", EACCES, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        ASSERT_TRUE(writeBytes(path, old));
        SystemCalls calls = RealSystemCalls();
        int writes = 0;
        calls.write = [&](int fd, const void* data, size_t size) -> ssize_t {
            if (++writes == c.failingWrite) {
                errno = c.error;
                return -1;
            }
            // Short writes are continued by the writer.
            return ::write(fd, data, std::min<size_t>(size, 50000));
        };
        if (c.failSync)
            calls.sync = [&](int) {
                errno = c.error;
                return -1;
            };
        if (c.failRename)
            calls.rename = [&](const char*, const char*) {
                errno = c.error;
                return -1;
            };
        const QResult<> result = WriteFile(path, large, calls);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.message(), reasonOf(c.error));
        EXPECT_EQ(bytesOf(path), old);
        EXPECT_EQ(entries(dir), QStringList{QStringLiteral("report.pdf")});
    }
}

// Memory that cannot be had while the content is made ends the write as any failure does: the
// old file as it was, no temporary file left; the failure goes on to the caller.
TEST(WriteFile, MemoryThatCannotBeHadLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.csv"));
    ASSERT_TRUE(writeBytes(path, "old"));
    EXPECT_THROW(WriteFile(path,
                           [](QIODevice& out) -> bool {
                               out.write(QByteArray(100000, 'x'));
                               throw std::bad_alloc();
                           }),
                 std::bad_alloc);
    EXPECT_EQ(bytesOf(path), QByteArrayLiteral("old"));
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("run.csv")});
}

TEST(WriteFile, RealFaultsGiveTheSystemsReason)
{
    QTemporaryDir dir;
    // A missing folder.
    QResult<> result = WriteFile(dir.filePath(QStringLiteral("no folder/out.csv")), "x");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.message(), reasonOf(ENOENT));

    // A file size limit, as a full disk: the write past it fails.
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(writeBytes(path, "old"));
    {
        filefaults::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active());
        result = WriteFile(path, QByteArray(200000, 'z'));
    }
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.message(), reasonOf(EFBIG));
    EXPECT_EQ(bytesOf(path), QByteArrayLiteral("old"));

    // A producer that gives up.
    result = WriteFile(path, [](QIODevice& out) { return out.write("half") < 0; });
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(bytesOf(path), QByteArrayLiteral("old"));

    // A folder in the target's place is left as it is.
    const QString folder = dir.filePath(QStringLiteral("taken.csv"));
    ASSERT_TRUE(QDir().mkdir(folder));
    result = WriteFile(folder, "x");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.message(), QStringLiteral("it is a folder"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(entries(dir), (QStringList{QStringLiteral("out.csv"), QStringLiteral("taken.csv")}));
}

TEST(CheckTargets, RefusesTheDatabaseAnotherOutputAndWhatIsNotAFile)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("dbFendra.mdb"));
    const QString csv = dir.filePath(QStringLiteral("run.csv"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    const QString dbLink = dir.filePath(QStringLiteral("db link"));
    const QString hardLink = dir.filePath(QStringLiteral("second name.mdb"));
    ASSERT_TRUE(writeBytes(db, "SQLite format 3"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(db, dbLink));
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(hardLink).constData()),
              0);
    const QString sameCsv = dir.filePath(QStringLiteral("folder/../run.csv"));

    const struct {
        QList<Target> targets;
        const char* expected; // "" = accepted
    } cases[] = {
        {{{csv, "simulation file"}, {dir.filePath("run.pdf"), "PDF file"}}, ""},
        {{{db, "simulation file"}}, "is the open model database"},
        {{{db + "-journal", "simulation file"}}, "is the open model database"},
        {{{dbLink, "PDF file"}}, "is the open model database"},
        {{{hardLink, "PDF file"}}, "is the open model database"},
        {{{csv, "simulation file"}, {sameCsv, "PDF file"}},
         "The PDF file \""
         "%1"
         "\" is the same file as the simulation file"},
        {{{folder, "simulation file"}}, "is a folder, not a file"},
        {{{fifo, "PDF file"}}, "is a FIFO (named pipe), not a file"},
        {{{QStringLiteral("/dev/null"), "simulation file"}}, "is a device, not a file"},
    };
    for (const auto& c : cases) {
        const QResult<> checked = CheckTargets(c.targets, db);
        const QString refused = checked.ok() ? QString() : checked.message();
        EXPECT_EQ(checked.ok(), refused.isEmpty());
        QString expected = QString::fromUtf8(c.expected);
        if (expected.contains(QStringLiteral("%1")))
            expected = expected.arg(sameCsv);
        SCOPED_TRACE(c.targets.constLast().path.toStdString());
        if (expected.isEmpty())
            EXPECT_EQ(refused, QString());
        else
            EXPECT_TRUE(refused.contains(expected)) << refused.toStdString();
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(bytesOf(db), QByteArrayLiteral("SQLite format 3"));
}

// The writer follows links itself: a link that another user planted in a shared folder (sticky,
// everyone may write) and a loop of links are refused and left as they are; the caller's own
// link there is followed. A signal handler can remove the temporary file of a write in progress.
TEST(WriteFile, RefusesPlantedLinksAndLoopsAndLetsAHandlerRemoveItsTemporaryFile)
{
    QTemporaryDir dir;
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString victim = dir.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(writeBytes(victim, "owner only"));
    const QString planted = shared + QStringLiteral("/planted.csv");
    const QString own = shared + QStringLiteral("/own.csv");
    const QString loop = dir.filePath(QStringLiteral("a.csv"));
    ASSERT_TRUE(QFile::link(victim, planted));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("own target")), own));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("b.csv")), loop));
    ASSERT_TRUE(QFile::link(loop, dir.filePath(QStringLiteral("b.csv"))));
    const bool asRoot = ::geteuid() == 0; // only the superuser can give a link away
    if (asRoot) {
        ASSERT_EQ(::lchown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
    }

    const struct {
        QString path;
        const char* refused; // "" = written
    } cases[] = {
        {planted, asRoot ? "it is a link owned by another user in a shared folder" : ""},
        {own, ""},
        {loop, "it is a link loop"},
        {shared + QStringLiteral("/../shared/own.csv"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QResult<> result = WriteFile(c.path, QByteArrayLiteral("new"));
        EXPECT_EQ(result.ok(), *c.refused == 0) << result.message().toStdString();
        if (*c.refused != 0) {
            EXPECT_TRUE(result.message().startsWith(QString::fromLatin1(c.refused)))
                << result.message().toStdString();
            const QResult<> checked = CheckTargets({{c.path, QStringLiteral("batch file")}}, {});
            EXPECT_TRUE(checked.message().contains(QString::fromLatin1(c.refused)))
                << checked.message().toStdString();
        }
    }
    EXPECT_EQ(bytesOf(victim), asRoot ? QByteArray("owner only") : QByteArray("new"));
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("own target"))), QByteArray("new"));
    for (const QString& link : {planted, own, loop}) {
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << link.toStdString();
    }

    // As a handler would on a signal: the temporary file goes, the target stays.
    const QString target = dir.filePath(QStringLiteral("target.csv"));
    ASSERT_TRUE(writeBytes(target, "old"));
    QStringList during;
    const QResult<> abandoned = WriteFile(target, [&](QIODevice& out) {
        out.write("partial");
        RemoveTemporaryFiles();
        during = entries(dir);
        return false;
    });
    EXPECT_FALSE(abandoned.ok());
    EXPECT_FALSE(during.join(u' ').contains(QStringLiteral(".part")))
        << during.join(u' ').toStdString();
    EXPECT_EQ(bytesOf(target), QByteArray("old"));
    EXPECT_TRUE(AnyFileWritten());
}
