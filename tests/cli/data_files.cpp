// SPDX-License-Identifier: GPL-3.0-or-later
// fendra-cli against a hostile or careless user: links planted in shared folders, a change left
// half done, a file size limit and signals, and the smaller promises of the command line. Each
// case runs on a small temporary database and files.

#include "tests/cli/CliTestSupport.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/FileFaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using clitest::args;
using clitest::CliRun;

const QStringList Uncertainty =
    args({"uncertainty", "--chemical", "Toluene", "--plant", "Original System", "--inflow", "1"});

class CliFiles : public clitest::ShippedDatabaseCopy {
protected:
    CliRun run(QStringList arguments, const QString& db = {}) const
    {
        arguments << QStringLiteral("--db") << (db.isEmpty() ? m_db : db);
        return clitest::runCommands(arguments);
    }

    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        EXPECT_TRUE(filefaults::writeBytes(path(name), bytes));
        return path(name);
    }

    // Files of the folder, hidden ones too.
    QStringList files() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

// Waits until the process pid has file open; false when it has not within a minute.
bool hasOpen(pid_t pid, const QString& file)
{
    const QString target = QFileInfo(file).canonicalFilePath();
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        for (const QFileInfo& fd :
             descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (fd.symLinkTarget() == target)
                return true;
        }
        QThread::msleep(5);
    }
    return false;
}

} // namespace

// A link that another user planted in a shared folder (everyone may write, sticky bit) is
// never followed to replace its file, whatever the system's own rule says; a loop of links is
// refused rather than replaced; the database's journal is guarded also when the database is
// named through a link; an output without a name is a usage error.
TEST_F(CliFiles, PlantedLinksLoopsAndJournalsAreRefusedBeforeAnyWrite)
{
    const QString shared = path(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString victim = writeFile(QStringLiteral("victim.txt"), "owner only\n");
    const QString planted = shared + QStringLiteral("/report.csv");
    ASSERT_TRUE(QFile::link(victim, planted));
    // Only the superuser can give a link to another user; as anyone else the link is the
    // caller's own and may be followed.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::lchown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
    }
    const QString mine = shared + QStringLiteral("/mine.csv");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("mine target.csv")), mine));
    const QString loop = path(QStringLiteral("loop.csv"));
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString dbLink = path(QStringLiteral("link.mdb"));
    ASSERT_TRUE(QFile::link(m_db, dbLink));

    const struct {
        QStringList line;
        QString db;
        int code;
        const char* says;
    } cases[] = {
        {args({"batch", "--inflow", "1", "--out"}) << planted,
         {},
         asRoot ? 2 : 0,
         asRoot ? "is refused: it is a link owned by another user" : "was written"},
        {args({"batch", "--inflow", "1", "--out"}) << mine, {}, 0, "was written"},
        {args({"export", "chemicals", "--out"}) << loop, {}, 2, "is refused: it is a link loop"},
        {args({"batch", "--inflow", "1", "--out"}) << m_db + QStringLiteral("-journal"), dbLink, 2,
         "is the open model database"},
        {args({"export", "plants", "--out", ""}), {}, 2, "has no file name"},
        {QStringList(Uncertainty) << QStringLiteral("--out") << QString(),
         {},
         2,
         "has no file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.join(u' ').toStdString());
        const CliRun o = run(c.line, c.db);
        EXPECT_EQ(o.code, c.code) << o.err.toStdString();
        EXPECT_TRUE((o.out + o.err).contains(QString::fromLatin1(c.says)))
            << o.out.toStdString() << o.err.toStdString();
    }
    // As root the planted link was refused; as anyone else it was the caller's own, so the batch
    // file replaced what it points to.
    if (asRoot)
        EXPECT_EQ(filefaults::bytesOf(victim), QByteArray("owner only\n"));
    else
        EXPECT_TRUE(filefaults::bytesOf(victim).startsWith("chemical,plant,"));
    EXPECT_TRUE(QFileInfo(planted).isSymLink());
    EXPECT_TRUE(QFileInfo(mine).isSymLink());
    EXPECT_TRUE(QFileInfo(loop).isSymLink());
    EXPECT_FALSE(QFile::exists(m_db + QStringLiteral("-journal")));
    EXPECT_FALSE(filefaults::bytesOf(path(QStringLiteral("mine target.csv"))).isEmpty());
}

// A change that was killed halfway leaves its journal beside the database. A command that only
// reads undoes it first when the file may be written, says so and reads; when the file may not
// be written, it says why it cannot read and leaves both files as they are. It never calls the
// file "not a model database".
TEST_F(CliFiles, AnInterruptedChangeIsUndoneOrNamedByCommandsThatRead)
{
    // A change in progress that has already written into the file: with a cache of one page
    // the changed pages spill into the database, so its journal is complete (its header
    // written) and the file holds the unfinished change. The two files are copied while the
    // change is open; no program holds the copies, as after a kill.
    const QString stopped = path(QStringLiteral("stopped.mdb"));
    const QString journal = stopped + QStringLiteral("-journal");
    {
        dbtest::RawConnection raw(m_db);
        raw.exec(QStringLiteral("PRAGMA cache_size = 1"));
        raw.exec(QStringLiteral("BEGIN"));
        raw.exec(QStringLiteral("UPDATE \"Chemicals\" SET \"MolarMass\" = 1"));
        raw.exec(QStringLiteral("CREATE TABLE \"Filler\" (\"Bytes\")"));
        raw.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < 40) INSERT INTO \"Filler\" SELECT zeroblob(3000) "
                                "FROM n"));
        ASSERT_TRUE(QFile::copy(m_db, stopped));
        ASSERT_TRUE(QFile::copy(m_db + QStringLiteral("-journal"), journal));
        raw.exec(QStringLiteral("ROLLBACK"));
    }
    const QByteArray database = filefaults::bytesOf(stopped);
    const QByteArray journalBytes = filefaults::bytesOf(journal);
    // A journal whose header is still blank is no unfinished change: the file was not touched.
    ASSERT_NE(journalBytes.left(8), QByteArray(8, '\0'));
    ASSERT_NE(database, filefaults::bytesOf(m_db));
    const QString names = run(args({"list", "chemicals"})).out;
    ASSERT_FALSE(names.isEmpty());

    const struct {
        bool writable;
        int code;
        const char* says;
    } cases[] = {
        {false, 4,
         "cannot be read now: an earlier change was interrupted; the database will be restored "
         "at its next change."},
        {true, 0, "an earlier change was interrupted; it was undone now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writable);
        QFile::setPermissions(stopped, c.writable ? QFile::ReadOwner | QFile::WriteOwner
                                                  : QFile::ReadOwner | QFile::ReadGroup);
        const CliRun o = run(args({"list", "chemicals"}), stopped);
        EXPECT_EQ(o.code, c.code) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromLatin1(c.says))) << o.err.toStdString();
        EXPECT_FALSE(o.err.contains(QStringLiteral("not a model database"))) << o.err.toStdString();
        if (c.writable) {
            EXPECT_EQ(o.out, names);
            EXPECT_FALSE(QFile::exists(journal));
        } else {
            EXPECT_TRUE(o.out.isEmpty());
            EXPECT_EQ(filefaults::bytesOf(stopped), database);
            EXPECT_EQ(filefaults::bytesOf(journal), journalBytes);
        }
    }
    // Once undone, reading changes nothing.
    const QByteArray restored = filefaults::bytesOf(stopped);
    EXPECT_EQ(run(args({"export", "plants", "--out", "p.csv"}), stopped).code, 0);
    EXPECT_EQ(filefaults::bytesOf(stopped), restored);
}

// The program itself under a limit on the size of a file: a write past it fails with the
// system's reason (exit 6), the old file stays and no temporary file is left. Interrupted, it
// removes what it was writing and says that nothing was written.
TEST_F(CliFiles, ASizeLimitOrASignalLeavesNoTemporaryFile)
{
    const QString old = writeFile(QStringLiteral("out.csv"), "old\n");
    QByteArray rows = "Name,Type,MolarMass,DataTemperature_C,Kaw,Ksw,UseReadyTest,ReadyTestValue\n";
    for (int i = 0; i < 200; ++i)
        rows += "Imported " + QByteArray::number(i) + ",2,100,25,0.001,12,1,50\n";
    const QString import = writeFile(QStringLiteral("import.csv"), rows);
    const QString summary = path(QStringLiteral("summary/summary.csv"));
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("summary"))));
    const QByteArray database = filefaults::bytesOf(m_db);
    const QStringList before = files();
    const QStringList lines[] = {
        args({"batch", "--inflow", "1", "--out"}) << old,
        args({"export", "chemicals", "--out"}) << old,
        // The summary is smaller than the limit and goes to a folder of its own; the file
        // of every sample is larger.
        QStringList(Uncertainty) << QStringLiteral("--samples") << QStringLiteral("200")
                                 << QStringLiteral("--out") << summary
                                 << QStringLiteral("--samples-out") << old,
        args({"run", "--chemical", "Toluene", "--plant", "Original System", "--inflow", "1",
              "--csv"})
            << old,
        args({"import", "chemicals"}) << import,
    };
    for (const QStringList& line : lines) {
        SCOPED_TRACE(line.join(u' ').toStdString());
        const CliRun o =
            clitest::runProgram(QStringList(line) << QStringLiteral("--db") << m_db, 1024);
        EXPECT_EQ(o.code, 6) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("File too large"))) << o.err.toStdString();
        if (line[0] == QStringLiteral("import")) {
            EXPECT_TRUE(o.err.contains(QStringLiteral("at most 1024 bytes). Nothing of")))
                << o.err.toStdString();
        }
        EXPECT_EQ(files(), before);
    }
    EXPECT_EQ(filefaults::bytesOf(old), QByteArray("old\n"));
    EXPECT_EQ(filefaults::bytesOf(m_db), database);

    // Interrupted while the temporary file of a large samples file is on the disk: the
    // program is frozen as soon as that file appears, so the interruption lands while it is
    // being written, never after it replaced its target.
    const QDir samples(path(QStringLiteral("samples")));
    ASSERT_TRUE(QDir().mkdir(samples.path()));
    const QString samplesFile = samples.filePath(QStringLiteral("samples.csv"));
    const auto inProgress = [&samples] {
        return samples.entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
    };
    bool caught = false;
    for (int attempt = 0; attempt < 3 && !caught; ++attempt) {
        QProcess process;
        process.start(QStringLiteral(FENDRA_APP_DIR "/fendra-cli"),
                      QStringList(Uncertainty)
                          << QStringLiteral("--samples") << QStringLiteral("50000")
                          << QStringLiteral("--threads") << QStringLiteral("1")
                          << QStringLiteral("--out") << summary << QStringLiteral("--samples-out")
                          << samplesFile << QStringLiteral("--db") << m_db);
        ASSERT_TRUE(process.waitForStarted());
        const pid_t pid = pid_t(process.processId());
        // Watches the folder until the temporary file appears or the program has ended (the
        // program is not reaped here, so that the process object still collects it).
        while (inProgress().isEmpty()) {
            siginfo_t ended{};
            if (::waitid(P_PID, id_t(pid), &ended, WEXITED | WNOHANG | WNOWAIT) != 0 ||
                ended.si_pid == pid)
                break;
            ::usleep(100);
        }
        ::kill(pid, SIGSTOP);
        caught = !inProgress().isEmpty();
        if (caught)
            ::kill(pid, SIGINT);
        ::kill(pid, SIGCONT);
        ASSERT_TRUE(process.waitForFinished(120000));
        if (!caught) {
            QFile::remove(samplesFile);
            QFile::remove(summary);
            continue;
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 130);
        // The samples file is written while the run goes, before the summary: nothing was
        // reported written, nothing is left.
        EXPECT_FALSE(QString::fromUtf8(process.readAllStandardOutput())
                         .contains(QStringLiteral("was written")));
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError())
                        .contains(QStringLiteral("Interrupted; nothing was written.")));
        const QStringList left = samples.entryList(QDir::Files | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
        EXPECT_FALSE(QFile::exists(summary));
    }
    EXPECT_TRUE(caught) << "the samples file was never seen being written";

    // Interrupted while it waits for a database that this test holds locked.
    dbtest::RawConnection holder(m_db);
    holder.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    const QStringList locked = files();
    const struct {
        int signal;
        int code;
    } interruptions[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const auto& s : interruptions) {
        SCOPED_TRACE(s.signal);
        QProcess process;
        process.start(QStringLiteral(FENDRA_APP_DIR "/fendra-cli"),
                      args({"batch", "--inflow", "1", "--out"})
                          << old << QStringLiteral("--db") << m_db);
        ASSERT_TRUE(process.waitForStarted());
        // Once the program has the database open, its handlers are in place and it waits for
        // the lock (for some seconds before it gives up).
        ASSERT_TRUE(hasOpen(pid_t(process.processId()), m_db));
        ::kill(pid_t(process.processId()), s.signal);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), s.code);
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError())
                        .contains(QStringLiteral("Interrupted; nothing was written.")));
        EXPECT_EQ(files(), locked);
    }
    holder.exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(filefaults::bytesOf(old), QByteArray("old\n"));
}

// The smaller promises: the help says which commands change the database; an import that
// cannot store gives a write code; a dry run works on a database that may not be written; a
// ";" file with decimal commas is read; a spreads file with a byte-order mark is read; absurd
// spreads are warned of.
TEST_F(CliFiles, SmallerPromisesOfTheCommandLine)
{
    const CliRun help = clitest::runCommands(args({"--help"}));
    EXPECT_TRUE(help.out.contains(QStringLiteral("import is the only command that changes the "
                                                 "model database")));
    EXPECT_FALSE(help.out.contains(QStringLiteral("never change it")));

    const QString readOnly = path(QStringLiteral("read-only.mdb"));
    ASSERT_TRUE(QFile::copy(m_db, readOnly));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup);
    const QByteArray readOnlyBytes = filefaults::bytesOf(readOnly);
    const QString comma =
        writeFile(QStringLiteral("comma.csv"),
                  "Name;Type;MolarMass;DataTemperature_C;Kaw;Ksw;UseReadyTest;ReadyTestValue\r\n"
                  "Brine;2;18,02;25;0,001;0,5;1;40\r\n");
    const QString bomSpreads =
        writeFile(QStringLiteral("bom.csv"), "\xEF\xBB\xBF"
                                             "field,distribution,p1,p2\nlogKow,fixed,,\n");
    const QString absurd =
        writeFile(QStringLiteral("absurd.csv"),
                  "MolarMass,normal,12,\nBiosolids Fraction (Tank 1),uniform,1,1\n"
                  "Influent Flow,normal,2,\n");
    const QStringList spreadsRun = QStringList(Uncertainty)
                                   << QStringLiteral("--samples") << QStringLiteral("20")
                                   << QStringLiteral("--out") << path(QStringLiteral("s.csv"))
                                   << QStringLiteral("--spreads");

    const struct {
        QStringList line;
        QString db;
        int code;
        const char* says; // in the output or the errors
    } cases[] = {
        {args({"import", "chemicals"}) << comma, readOnly, 6,
         "is open for reading only, so nothing was changed."},
        {args({"import", "chemicals", "--dry-run"}) << comma, readOnly, 0,
         "1 chemicals would be added and 0 replaced"},
        {args({"import", "chemicals"}) << comma, {}, 0, "1 chemicals added"},
        {QStringList(spreadsRun) << bomSpreads, {}, 0, "20 samples"},
        {QStringList(spreadsRun) << absurd,
         {},
         0,
         "Warning (spreads file): MolarMass: a standard deviation of 12 times the value is above "
         "10"},
        {QStringList(spreadsRun) << absurd,
         {},
         0,
         "Warning (spreads file): Biosolids Fraction (Tank 1): the spread leaves it fixed at 1, "
         "the end of the values it may take, in every sample."},
        {QStringList(spreadsRun) << absurd,
         {},
         0,
         "Warning (spreads file): Influent Flow: the values it may take cut the spread, which "
         "moves the drawn mean to "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.join(u' ').toStdString());
        const CliRun o = run(c.line, c.db);
        EXPECT_EQ(o.code, c.code) << o.err.toStdString();
        EXPECT_TRUE((o.out + o.err).contains(QString::fromLatin1(c.says)))
            << o.out.toStdString() << o.err.toStdString();
    }
    EXPECT_EQ(filefaults::bytesOf(readOnly), readOnlyBytes);
    dbtest::RawConnection raw(m_db);
    EXPECT_EQ(raw.column(QStringLiteral("SELECT \"MolarMass\", \"Ksw\" FROM \"Chemicals\" WHERE "
                                        "\"Name\" = 'Brine'")),
              (QVariantList{18.02}));
    EXPECT_EQ(raw.column(QStringLiteral("SELECT \"Ksw\" FROM \"Chemicals\" WHERE \"Name\" = "
                                        "'Brine'")),
              (QVariantList{0.5}));
}
