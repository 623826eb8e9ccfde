// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/ModelDatabase.h"
#include "store/modDBChemOps.h"
#include "tests/support/DbTestSupport.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace {

using dbtest::RawConnection;

TEST(ModelDatabase, MissingFileIsCreatedWithTheTwoEmptyTables)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new folder/DataFiles/dbFendra.mdb"));
    {
        ModelDatabase db;
        bool created = false;
        const QResult<> status = db.open(path, &created);
        ASSERT_TRUE(status.ok()) << status.message().toStdString();
        EXPECT_TRUE(created);
        EXPECT_TRUE(db.isOpen());
        const auto list = modDBChemOps::ChemicalNames(db);
        EXPECT_TRUE(list.value().isEmpty());
        EXPECT_TRUE(list.ok());
    }
    RawConnection raw(path);
    EXPECT_EQ(raw.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                        "ORDER BY name")),
              QVariantList({QStringLiteral("Chemicals"), QStringLiteral("Systems")}));

    ModelDatabase again;
    bool created = true;
    EXPECT_TRUE(again.open(path, &created).ok());
    EXPECT_FALSE(created);
}

// The program's own tables and the shipped file's schema.sql have the same columns, types,
// column order, indexes and layout version.
TEST(ModelDatabase, CreatedTablesMatchTheShippedSchema)
{
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("own.mdb"));
    const QString shipped = dir.filePath(QStringLiteral("shipped.mdb"));
    {
        ModelDatabase db;
        ASSERT_TRUE(db.open(own).ok());
    }
    {
        RawConnection raw(shipped);
        raw.runScript(dbtest::appScript(QStringLiteral("schema.sql")));
    }
    auto layout = [](const QString& path) {
        RawConnection raw(path);
        QStringList lines;
        for (const char* table : {"Chemicals", "Systems"}) {
            QSqlQuery q(raw.db());
            EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)));
            while (q.next())
                lines << QStringLiteral("%1 %2 %3 %4")
                             .arg(table, q.value(0).toString(), q.value(1).toString(),
                                  q.value(2).toString());
        }
        for (const QVariant& v : raw.column(QStringLiteral(
                 "SELECT tbl_name || ': ' || name FROM sqlite_master WHERE type = 'index' "
                 "ORDER BY name")))
            lines << v.toString();
        lines << QStringLiteral("version ") +
                     raw.column(QStringLiteral("PRAGMA user_version")).value(0).toString();
        return lines;
    };
    const QStringList ownLayout = layout(own);
    EXPECT_EQ(ownLayout.size(), 18 + 13 + 6 + 4 + 6 + 36 + 3 + 3 + 6 + 1);
    EXPECT_EQ(ownLayout.back(), QStringLiteral("version 3"));
    EXPECT_EQ(ownLayout, layout(shipped));
}

struct BrokenFile {
    const char* what;
    const char* expectedInMessage;
    // Writes the file at path.
    void (*make)(const QString& path);
};

void writeText(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void shippedSchemaThen(const QString& path, const char* sql)
{
    RawConnection raw(path);
    raw.runScript(dbtest::appScript(QStringLiteral("schema.sql")));
    raw.exec(QString::fromUtf8(sql));
}

const BrokenFile brokenFiles[] = {
    {"a text file", "not an SQLite database file",
     [](const QString& p) { writeText(p, "Name,Type\nToluene,1\n"); }},
    {"an empty file", "not an SQLite database file", [](const QString& p) { writeText(p, {}); }},
    {"no column Ksa", "table \"Chemicals\" has no column \"Ksa\"",
     [](const QString& p) {
         shippedSchemaThen(p, "ALTER TABLE \"Chemicals\" DROP COLUMN \"Ksa\"");
     }},
    {"no third tank's sludge column", "has no column \"Sludge Conc (Tank 2)\"",
     [](const QString& p) {
         shippedSchemaThen(p, "ALTER TABLE \"Systems\" DROP COLUMN \"Sludge Conc (Tank 2)\"");
     }},
    {"no table Systems", "has no table \"Systems\"",
     [](const QString& p) { shippedSchemaThen(p, "DROP TABLE \"Systems\""); }},
    {"a damaged database", "cannot be read",
     [](const QString& p) {
         {
             RawConnection raw(p);
             raw.runScript(dbtest::appScript(QStringLiteral("schema.sql")));
         }
         QByteArray bytes = dbtest::fileBytes(p);
         ASSERT_GT(bytes.size(), 200);
         bytes.replace(100, bytes.size() - 100, QByteArray(bytes.size() - 100, '\xA5'));
         writeText(p, bytes);
     }},
};

// A file that is not a model database is named in one sentence and left byte for byte as it was.
TEST(ModelDatabase, FileThatIsNotAModelDatabaseIsReportedAndLeftUnchanged)
{
    for (const BrokenFile& c : brokenFiles) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dbFendra.mdb"));
        c.make(path);
        const QByteArray before = dbtest::fileBytes(path);

        ModelDatabase db;
        bool created = true;
        const QResult<> status = db.open(path, &created);
        EXPECT_FALSE(status.ok());
        EXPECT_FALSE(created);
        EXPECT_FALSE(db.isOpen());
        EXPECT_TRUE(status.message().contains(QDir::toNativeSeparators(path)))
            << status.message().toStdString();
        EXPECT_TRUE(status.message().contains(QString::fromUtf8(c.expectedInMessage)))
            << status.message().toStdString();
        EXPECT_EQ(dbtest::fileBytes(path), before);

        const auto read = modDBChemOps::ChemicalNames(db);
        EXPECT_TRUE(read.value().isEmpty());
        EXPECT_FALSE(read.ok());
        EXPECT_FALSE(modDBChemOps::AddChemical(db, ChemicalRecord{}).ok());
        EXPECT_EQ(dbtest::fileBytes(path), before);
    }
}

// After closing, the stored changes are in the database file alone: no log beside it.
TEST(ModelDatabase, ClosedDatabaseIsOneFileHoldingEveryChange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dbFendra.mdb"));
    {
        ModelDatabase db;
        ASSERT_TRUE(db.open(path).ok());
        ChemicalRecord chem;
        chem.Name = "Toluene";
        ASSERT_TRUE(modDBChemOps::AddChemical(db, chem).ok());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("dbFendra.mdb")});
    const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
    ASSERT_TRUE(QFile::copy(path, copy));
    RawConnection raw(copy);
    EXPECT_EQ(raw.column(QStringLiteral("SELECT \"Name\" FROM \"Chemicals\"")),
              QVariantList{QStringLiteral("Toluene")});
}

// Each object has its own connection: two files open at once stay apart.
TEST(ModelDatabase, TwoDatabasesOpenAtOnceStayApart)
{
    QTemporaryDir dir;
    ModelDatabase first;
    ModelDatabase second;
    ASSERT_TRUE(first.open(dir.filePath(QStringLiteral("a.mdb"))).ok());
    ASSERT_TRUE(second.open(dir.filePath(QStringLiteral("b.mdb"))).ok());
    ChemicalRecord chem;
    chem.Name = "Toluene";
    ASSERT_TRUE(modDBChemOps::AddChemical(first, chem).ok());
    EXPECT_EQ(modDBChemOps::ChemicalNames(first).value(), QStringList{QStringLiteral("Toluene")});
    EXPECT_TRUE(modDBChemOps::ChemicalNames(second).value().isEmpty());
}

} // namespace

namespace {

// Another program's lock is waited for as long as the database is told, at opening and on a
// connection already open, and the file is then reported busy, never damaged.
TEST(ModelDatabase, BusyFileIsReportedAfterTheSetWait)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.mdb"));
    dbtest::makeSampleDatabase(path);
    ModelDatabase open;
    ASSERT_TRUE(open.open(path).ok());
    EXPECT_EQ(open.busyWait(), ModelDatabase::DefaultBusyWait_ms);

    RawConnection holder(path);
    holder.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    QElapsedTimer clock;
    clock.start();
    ModelDatabase opening;
    opening.setBusyWait(50);
    const QResult<> refused = opening.openReadOnly(path);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.busy()) << refused.message().toStdString();

    open.setBusyWait(50);
    const auto names = modDBChemOps::ChemicalNames(open);
    EXPECT_TRUE(names.busy()) << names.message().toStdString();
    EXPECT_EQ(open.lastFailure(), ModelDatabase::Failure::Busy);
    EXPECT_LT(clock.elapsed(), ModelDatabase::DefaultBusyWait_ms);
    holder.exec(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(modDBChemOps::ChemicalNames(open).ok());
}

// Every write goes through one transaction: what the work stored stays only when it returns
// success and keeps it; a failure or a rollback it asks for leaves the file as it was.
TEST(ModelDatabaseTransaction, KeepsOnlyWhatWorkCommits)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.mdb"));
    ModelDatabase db;
    ASSERT_TRUE(db.open(path).ok());
    const auto addRow = [&db](const QString& name) {
        QSqlQuery q = db.prepare(QStringLiteral("INSERT INTO \"Chemicals\" (\"Name\") VALUES (?)"));
        q.addBindValue(name);
        return q.exec();
    };
    struct Case {
        const char* name;
        bool keep;
        bool fail;
        bool stored;
    };
    for (const Case& c : {Case{"Kept", true, false, true}, Case{"RolledBack", false, false, false},
                          Case{"Failed", true, true, false}}) {
        SCOPED_TRACE(c.name);
        const QResult<> status = db.transaction([&](bool& keep) -> QResult<> {
            EXPECT_TRUE(addRow(QString::fromLatin1(c.name)));
            keep = c.keep;
            return c.fail ? QFailure(QStringLiteral("no")) : QResult<>();
        });
        EXPECT_EQ(status.ok(), !c.fail);
        EXPECT_EQ(modDBChemOps::IsChemicalStored(db, QString::fromLatin1(c.name)).value(),
                  c.stored);
    }

    ModelDatabase reader;
    ASSERT_TRUE(reader.openReadOnly(path).ok());
    bool ran = false;
    const QResult<> refused = reader.transaction([&](bool&) -> QResult<> {
        ran = true;
        return QResult<>();
    });
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(ran);
}

// A name of printable ASCII is stored once in any letter case: the database refuses the second
// spelling even from a writer that skips the program's check. A file made elsewhere that already
// holds two such spellings stays in use without the index, which is made with the first change
// after the names differ.
TEST(ModelDatabaseTransaction, FoldedAsciiNamesAreUniqueAndOldCollisionsKeepTheFileInUse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.mdb"));
    ModelDatabase db;
    ASSERT_TRUE(db.open(path).ok());
    const auto insert = [&db](const QString& name) {
        return db.change(QStringLiteral("INSERT INTO \"Chemicals\" (\"Name\") VALUES (?)"),
                         [&](QSqlQuery& q) { q.addBindValue(name); });
    };
    ASSERT_TRUE(insert(QStringLiteral("Benzene")).ok());
    struct Case {
        const char* name;
        bool stored;
    };
    for (const Case& c : {Case{"BENZENE", false}, Case{"benzene", false}, Case{"Benzene ", true},
                          Case{"\u00C4ther", true}, Case{"\u00E4ther", true}}) {
        SCOPED_TRACE(c.name);
        const QResult<> status = insert(QString::fromUtf8(c.name));
        EXPECT_EQ(status.ok(), c.stored) << status.message().toStdString();
        if (!c.stored) {
            EXPECT_TRUE(status.message().contains(QStringLiteral("UNIQUE")))
                << status.message().toStdString();
        }
    }

    // Another program's file with two spellings of one name and no unique index.
    const QString old = dir.filePath(QStringLiteral("old.mdb"));
    {
        RawConnection raw(old);
        raw.runScript(dbtest::appScript(QStringLiteral("schema.sql")));
        raw.exec(QStringLiteral("DROP INDEX \"Chemicals by unique name\""));
        raw.exec(QStringLiteral("INSERT INTO \"Chemicals\" (\"Name\") VALUES ('Toluene'), "
                                "('TOLUENE')"));
    }
    const auto hasIndex = [&old] {
        RawConnection raw(old);
        return !raw.column(QStringLiteral("SELECT name FROM sqlite_master WHERE name = "
                                          "'Chemicals by unique name'"))
                    .isEmpty();
    };
    ModelDatabase other;
    ASSERT_TRUE(other.open(old).ok());
    const QResult<> added =
        other.change(QStringLiteral("INSERT INTO \"Chemicals\" (\"Name\") VALUES ('Xylene')"),
                     [](QSqlQuery&) {});
    EXPECT_TRUE(added.ok()) << added.message().toStdString();
    EXPECT_FALSE(hasIndex());
    ASSERT_TRUE(modDBChemOps::DeleteChemical(other, QStringLiteral("TOLUENE")).ok());
    EXPECT_TRUE(hasIndex());
}

} // namespace
