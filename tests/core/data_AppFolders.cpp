// SPDX-License-Identifier: GPL-3.0-or-later
// Where the programs find their files and which model database they open, in the build folder,
// a portable copy and an installed prefix.

#include "core/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using AppFolders::DatabasePlace;

namespace {

void makeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each case builds its layout under a temporary root and answers "writable?" for the database
// beside the program as the case says (the tests may run with a user who can write anywhere).
TEST(AppFolders, DataFolderAndDatabaseChoice)
{
    enum Layout { BuildFolder, Installed, Bare };
    const struct {
        const char* name;
        Layout layout;
        bool besideWritable;
        const char* given;
        const char* dataFolder; // relative to the root
        DatabasePlace place;
        const char* database;   // relative to the root
        const char* templateDb; // relative to the root
    } cases[] = {
        {"build folder, writable database", BuildFolder, true, "", "bin",
         DatabasePlace::BesideProgram, "bin/DataFiles/dbFendra.mdb", "bin/DataFiles/dbFendra.mdb"},
        {"build folder, read-only database", BuildFolder, false, "", "bin",
         DatabasePlace::UserFolder, "home/Fendra/dbFendra.mdb", "bin/DataFiles/dbFendra.mdb"},
        {"installed", Installed, false, "", "share/fendra", DatabasePlace::UserFolder,
         "home/Fendra/dbFendra.mdb", "share/fendra/DataFiles/dbFendra.mdb"},
        {"installed, --db", Installed, false, "other.mdb", "share/fendra", DatabasePlace::Given,
         "other.mdb", "share/fendra/DataFiles/dbFendra.mdb"},
        {"build folder, --db", BuildFolder, true, "other.mdb", "bin", DatabasePlace::Given,
         "other.mdb", "bin/DataFiles/dbFendra.mdb"},
        {"no files anywhere", Bare, false, "", "bin", DatabasePlace::UserFolder,
         "home/Fendra/dbFendra.mdb", "bin/DataFiles/dbFendra.mdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QDir r(root.path());
        const QString program = r.filePath(QStringLiteral("bin"));
        QDir().mkpath(program);
        const QString data =
            r.filePath(QLatin1String(c.layout == Installed ? "share/fendra" : "bin"));
        if (c.layout != Bare) {
            QDir().mkpath(data + QStringLiteral("/HelpFiles"));
            makeFile(data + QStringLiteral("/DataFiles/dbFendra.mdb"), "shipped");
        }
        const QString beside = program + QStringLiteral("/DataFiles/dbFendra.mdb");
        const QString given = *c.given ? r.filePath(QString::fromLatin1(c.given)) : QString();

        EXPECT_EQ(AppFolders::dataFolder(program), r.filePath(QString::fromLatin1(c.dataFolder)));
        QStringList asked;
        const AppFolders::DatabaseChoice choice = AppFolders::chooseDatabase(
            program, r.filePath(QStringLiteral("home/Fendra")), given, [&](const QString& path) {
                asked << path;
                return c.besideWritable && path == beside;
            });
        EXPECT_EQ(choice.place, c.place);
        EXPECT_EQ(choice.path, r.filePath(QString::fromLatin1(c.database)));
        EXPECT_EQ(choice.templatePath, r.filePath(QString::fromLatin1(c.templateDb)));
        if (*c.given == 0) {
            EXPECT_EQ(asked, QStringList{beside});
        }
    }
}

// The user's copy is made from the template on first start and never replaced afterwards; a
// database beside the program or given on the command line is never copied over.
TEST(AppFolders, UserCopyMadeOnceFromTheTemplate)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir r(root.path());
    const QString templateDb = r.filePath(QStringLiteral("share/fendra/DataFiles/dbFendra.mdb"));
    makeFile(templateDb, "shipped 1");
    QFile::setPermissions(templateDb, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    AppFolders::DatabaseChoice choice{r.filePath(QStringLiteral("home/a/b/dbFendra.mdb")),
                                      DatabasePlace::UserFolder, templateDb};

    EXPECT_EQ(AppFolders::prepareDatabase(choice).message(), QString());
    EXPECT_EQ(contentOf(choice.path), "shipped 1");
    EXPECT_TRUE(QFile::permissions(choice.path) & QFile::WriteOwner);

    makeFile(choice.path, "changed by the user");
    EXPECT_EQ(AppFolders::prepareDatabase(choice).message(), QString());
    EXPECT_EQ(contentOf(choice.path), "changed by the user");

    for (DatabasePlace place : {DatabasePlace::Given, DatabasePlace::BesideProgram}) {
        const AppFolders::DatabaseChoice other{r.filePath(QStringLiteral("x/dbFendra.mdb")), place,
                                               templateDb};
        EXPECT_EQ(AppFolders::prepareDatabase(other).message(), QString());
        EXPECT_FALSE(QFileInfo::exists(other.path));
    }

    const AppFolders::DatabaseChoice noTemplate{r.filePath(QStringLiteral("new/dbFendra.mdb")),
                                                DatabasePlace::UserFolder,
                                                r.filePath(QStringLiteral("missing.mdb"))};
    const QString problem = AppFolders::prepareDatabase(noTemplate).message();
    EXPECT_TRUE(problem.contains(QStringLiteral("missing.mdb"))) << problem.toStdString();
    EXPECT_FALSE(QFileInfo::exists(noTemplate.path));
}

// The user's copy gets the permissions the umask gives a new file, whatever the shipped file's
// are; a folder that cannot be made names the ways out, --db and XDG_DATA_HOME.
TEST(AppFolders, UserCopyFollowsTheUmask)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir r(root.path());
    const QString templateDb = r.filePath(QStringLiteral("share/dbFendra.mdb"));
    makeFile(templateDb, "shipped");
    QFile::setPermissions(templateDb, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

    const struct {
        mode_t umask;
        mode_t mode;
    } cases[] = {{022, 0644}, {077, 0600}, {027, 0640}, {002, 0664}};
    for (const auto& c : cases) {
        const AppFolders::DatabaseChoice choice{
            r.filePath(QStringLiteral("home%1/dbFendra.mdb").arg(c.umask, 0, 8)),
            DatabasePlace::UserFolder, templateDb};
        const mode_t before = ::umask(c.umask);
        const QString problem = AppFolders::prepareDatabase(choice).message();
        ::umask(before);
        EXPECT_EQ(problem, QString());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(choice.path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.mode) << "umask " << std::oct << c.umask;
    }

    // A data folder under a file cannot be made.
    makeFile(r.filePath(QStringLiteral("plain")), "a file");
    const AppFolders::DatabaseChoice blocked{
        r.filePath(QStringLiteral("plain/Fendra/dbFendra.mdb")), DatabasePlace::UserFolder,
        templateDb};
    const QString problem = AppFolders::prepareDatabase(blocked).message();
    EXPECT_TRUE(problem.contains(QStringLiteral("--db FILE")) &&
                problem.contains(QStringLiteral("XDG_DATA_HOME")))
        << problem.toStdString();
}

// XDG_DATA_HOME counts only as an absolute path; empty or relative, ~/.local/share is used.
TEST(AppFolders, UserDataFolderFollowsTheXdgRules)
{
    QCoreApplication::setApplicationName(QStringLiteral("Fendra"));
    const QString home = QStringLiteral("/home/u");
    const QString own = QStringLiteral("/home/u/.local/share/");
    const struct {
        const char* xdg;
        QString base;
    } cases[] = {{"", own},
                 {"/data/u", QStringLiteral("/data/u/")},
                 {"data", own},
                 {"./share", own},
                 {"~/share", own}};
    for (const auto& c : cases) {
        EXPECT_EQ(AppFolders::userDataFolder(QString::fromUtf8(c.xdg), home),
                  c.base + QStringLiteral("Fendra"))
            << c.xdg;
    }
}
