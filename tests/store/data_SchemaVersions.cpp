// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/DbSchema.h"
#include "store/ModelDatabase.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"
#include "tests/support/DbTestSupport.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlRecord>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using dbtest::RawConnection;

// Every row of a table as text, the given columns only, in table order: what must survive an
// upgrade value for value.
QStringList rowsOf(const QString& path, const char* table, const QStringList& columns)
{
    RawConnection raw(path);
    QSqlQuery q(raw.db());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                           .arg(DbSchema::columnNames(columns), DbSchema::quoted(table))));
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < columns.size(); ++i)
            cells << (q.value(i).isNull() ? QStringLiteral("NULL")
                                          : q.value(i).toString() + QLatin1Char(':') +
                                                QString::fromLatin1(q.value(i).typeName()));
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList columnsOf(const QString& path, const char* table)
{
    RawConnection raw(path);
    QStringList names;
    for (const QVariant& v : raw.column(
             QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(QLatin1String(table))))
        names << v.toString();
    return names;
}

int userVersion(const QString& path)
{
    RawConnection raw(path);
    return raw.column(QStringLiteral("PRAGMA user_version")).value(0).toInt();
}

// A copy of the database as shipped before the descriptive texts is brought to the current
// layout on opening: every row and value kept, the file as it was copied beside it, the new
// columns empty and usable, said once.
TEST(SchemaUpgrade, Version1FileKeepsEveryRowAndIsCopiedFirst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dbFendra.mdb"));
    dbtest::makeVersion1Database(path);
    const QByteArray before = dbtest::fileBytes(path);
    const QStringList chemicalColumns = columnsOf(path, DbSchema::ChemicalsTable);
    const QStringList systemColumns = columnsOf(path, DbSchema::SystemsTable);
    ASSERT_EQ(chemicalColumns.size(), 18);
    ASSERT_EQ(systemColumns.size(), 42);
    const QStringList chemicals = rowsOf(path, DbSchema::ChemicalsTable, chemicalColumns);
    const QStringList systems = rowsOf(path, DbSchema::SystemsTable, systemColumns);
    ASSERT_EQ(chemicals.size(), 13);
    ASSERT_EQ(systems.size(), 4);
    EXPECT_EQ(userVersion(path), 0);

    const QString backup = path + QStringLiteral(".bak-v1");
    {
        ModelDatabase db;
        const QResult<> status = db.open(path);
        ASSERT_TRUE(status.ok()) << status.message().toStdString();
        EXPECT_EQ(db.schemaVersion(), 3);
        EXPECT_TRUE(db.hasTextColumns());
        EXPECT_FALSE(db.isReadOnly());
        EXPECT_TRUE(db.notice().contains(QStringLiteral("upgraded from version 1 to version 3")))
            << db.notice().toStdString();
        EXPECT_TRUE(db.notice().contains(QDir::toNativeSeparators(backup)))
            << db.notice().toStdString();

        // The new columns are there for the table routines.
        auto toluene = modDBChemOps::LoadChemical(db, QStringLiteral("Toluene"));
        ASSERT_TRUE(toluene.ok());
        EXPECT_EQ(toluene.value().CAS, "");
        toluene.value().CAS = "108-88-3";
        toluene.value().SourceMolarMass = "handbook p. 123";
        ASSERT_TRUE(modDBChemOps::SaveChemicalChanges(db, toluene.value()).ok());
        const auto again = modDBChemOps::LoadChemical(db, QStringLiteral("Toluene"));
        EXPECT_EQ(again.value().CAS, "108-88-3");
        EXPECT_EQ(again.value().SourceMolarMass, "handbook p. 123");
        EXPECT_EQ(again.value().MolarMass, toluene.value().MolarMass);
    }
    EXPECT_EQ(dbtest::fileBytes(backup), before);
    EXPECT_EQ(userVersion(path), 3);
    const QStringList upgradedChemicals = columnsOf(path, DbSchema::ChemicalsTable);
    EXPECT_EQ(upgradedChemicals.mid(0, 18), chemicalColumns);
    EXPECT_EQ(upgradedChemicals.mid(18, 13),
              DbSchema::textColumnNames(DbSchema::ChemicalTextColumns, 2));
    EXPECT_EQ(columnsOf(path, DbSchema::SystemsTable).mid(42, 3),
              DbSchema::textColumnNames(DbSchema::SystemTextColumns));
    // Toluene's own change aside (the first row, stored again from the record), every value of
    // the first layout is as it was.
    EXPECT_EQ(rowsOf(path, DbSchema::ChemicalsTable, chemicalColumns).mid(1), chemicals.mid(1));
    EXPECT_EQ(rowsOf(path, DbSchema::SystemsTable, systemColumns), systems);

    // An upgraded file is left alone from then on: no notice, no second copy.
    ModelDatabase reopened;
    ASSERT_TRUE(reopened.open(path).ok());
    EXPECT_TRUE(reopened.notice().isEmpty()) << reopened.notice().toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({QStringLiteral("dbFendra.mdb"), QStringLiteral("dbFendra.mdb.bak-v1")}));
}

// A copy made at an earlier upgrade is never replaced: the next one takes a name of its own.
TEST(SchemaUpgrade, AnEarlierCopyIsKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dbFendra.mdb"));
    dbtest::makeVersion1Database(path);
    const QString earlier = path + QStringLiteral(".bak-v1");
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an earlier copy");
    }
    const QByteArray before = dbtest::fileBytes(path);
    ModelDatabase db;
    ASSERT_TRUE(db.open(path).ok());
    EXPECT_EQ(dbtest::fileBytes(earlier), QByteArray("an earlier copy"));
    EXPECT_EQ(dbtest::fileBytes(path + QStringLiteral(".bak-v1-2")), before);
    EXPECT_TRUE(db.notice().contains(QStringLiteral(".bak-v1-2"))) << db.notice().toStdString();
}

// A file in write-ahead mode keeps committed rows in its log while another connection holds it
// open; the copy taken before the upgrade holds them too, and is checked before it is named.
TEST(SchemaUpgrade, TheCopyOfAWriteAheadFileHoldsTheRowsInItsLog)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dbFendra.mdb"));
    dbtest::makeVersion1Database(path);
    RawConnection reader(path);
    reader.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    ASSERT_EQ(reader.column(QStringLiteral("SELECT count(*) FROM \"Chemicals\"")),
              QVariantList{13});
    {
        RawConnection writer(path);
        writer.exec(QStringLiteral("CREATE TEMP TABLE row AS SELECT * FROM \"Chemicals\" WHERE "
                                   "rowid = 1"));
        for (int i = 0; i < 100; ++i) {
            writer.exec(QStringLiteral("UPDATE temp.row SET \"Name\" = 'Copy %1'").arg(i));
            writer.exec(QStringLiteral("INSERT INTO \"Chemicals\" SELECT * FROM temp.row"));
        }
    }
    ASSERT_EQ(reader.column(QStringLiteral("SELECT count(*) FROM \"Chemicals\"")),
              QVariantList{113});
    ModelDatabase db;
    ASSERT_TRUE(db.open(path).ok());
    EXPECT_EQ(db.schemaVersion(), 3);
    EXPECT_TRUE(db.notice().contains(QStringLiteral("113 chemicals and 4 treatment plants")))
        << db.notice().toStdString();
    const QString backup = path + QStringLiteral(".bak-v1");
    RawConnection copy(backup);
    EXPECT_EQ(copy.column(QStringLiteral("SELECT count(*) FROM \"Chemicals\"")), QVariantList{113});
    EXPECT_EQ(copy.column(QStringLiteral("PRAGMA integrity_check")), QVariantList{"ok"});
    EXPECT_EQ(copy.column(QStringLiteral("PRAGMA user_version")), QVariantList{0});
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden),
              QStringList());
}

// The copy is no more readable than the file: it has the file's permissions and, when the
// program runs as the superuser, the file's owner.
TEST(SchemaUpgrade, TheCopyHasTheFilesPermissionsAndOwner)
{
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0644)}) {
        SCOPED_TRACE(mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dbFendra.mdb"));
        dbtest::makeVersion1Database(path);
        const QByteArray name = QFile::encodeName(path);
        ASSERT_EQ(::chmod(name.constData(), mode), 0);
        const bool root = ::geteuid() == 0;
        if (root) {
            ASSERT_EQ(::chown(name.constData(), 4321, 4322), 0);
        }
        {
            ModelDatabase db;
            ASSERT_TRUE(db.open(path).ok());
            ASSERT_EQ(db.schemaVersion(), 3);
        }
        struct stat file {
        }, copy{};
        ASSERT_EQ(::stat(name.constData(), &file), 0);
        ASSERT_EQ(::stat(QFile::encodeName(path + QStringLiteral(".bak-v1")).constData(), &copy),
                  0);
        EXPECT_EQ(copy.st_mode & 07777, mode);
        EXPECT_EQ(copy.st_uid, file.st_uid);
        EXPECT_EQ(copy.st_gid, file.st_gid);
    }
}

// Reading never changes a file: an older one opened for reading is read as it is, its texts
// empty; so does opening it to write without the upgrade, as a dry run does.
TEST(SchemaUpgrade, ReadingAVersion1FileChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dbFendra.mdb"));
    dbtest::makeVersion1Database(path);
    const QByteArray before = dbtest::fileBytes(path);
    const QDateTime modified = QFileInfo(path).lastModified();
    {
        ModelDatabase db;
        ASSERT_TRUE(db.openReadOnly(path).ok());
        EXPECT_EQ(db.schemaVersion(), 1);
        EXPECT_FALSE(db.hasTextColumns());
        EXPECT_TRUE(db.notice().isEmpty());
        const auto benzene = modDBChemOps::LoadChemical(db, QStringLiteral("Benzene"));
        ASSERT_TRUE(benzene.ok()) << benzene.message().toStdString();
        EXPECT_FLOAT_EQ(benzene.value().MolarMass, 78.11f);
        EXPECT_EQ(benzene.value().CAS, "");
        const auto plant = modDBTreatOps::LoadSystem(db, QStringLiteral("Original System"));
        ASSERT_TRUE(plant.ok());
        EXPECT_EQ(plant.value().NumberOfTanks, 3);
    }
    {
        // Opened to write without the upgrade (a dry run): still nothing changes.
        ModelDatabase db;
        ASSERT_TRUE(db.open(path, nullptr, false).ok());
        EXPECT_EQ(db.schemaVersion(), 1);
        EXPECT_TRUE(modDBChemOps::LoadChemical(db, QStringLiteral("Benzene")).ok());
    }
    EXPECT_EQ(dbtest::fileBytes(path), before);
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("dbFendra.mdb")});
}

// A file of a newer program is read, never written: it opens for reading only with a sentence
// that says why, and every change is refused with the same reason.
TEST(SchemaUpgrade, NewerVersionOpensForReadingOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dbFendra.mdb"));
    dbtest::makeSampleDatabase(path);
    {
        RawConnection raw(path);
        raw.exec(QStringLiteral("ALTER TABLE \"Chemicals\" ADD COLUMN \"Future\" TEXT"));
        raw.exec(QStringLiteral("PRAGMA user_version = 4"));
    }
    const QByteArray before = dbtest::fileBytes(path);
    ModelDatabase db;
    const QResult<> status = db.open(path);
    ASSERT_TRUE(status.ok()) << status.message().toStdString();
    EXPECT_TRUE(db.isReadOnly());
    EXPECT_EQ(db.schemaVersion(), 4);
    EXPECT_TRUE(db.notice().contains(QStringLiteral("newer version of Fendra")))
        << db.notice().toStdString();
    EXPECT_TRUE(db.notice().contains(QStringLiteral("reading only")));

    const auto toluene = modDBChemOps::LoadChemical(db, QStringLiteral("Toluene"));
    ASSERT_TRUE(toluene.ok());
    EXPECT_EQ(toluene.value().CAS, "108-88-3");
    ChemicalRecord chem = toluene.value();
    chem.Name = "Toluene 2";
    const QResult<> added = modDBChemOps::AddChemical(db, chem);
    EXPECT_FALSE(added.ok());
    EXPECT_TRUE(added.message().contains(QStringLiteral("newer version")))
        << added.message().toStdString();
    EXPECT_EQ(dbtest::fileBytes(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("dbFendra.mdb")});
}

// The descriptive texts of both tables are stored, read back and compared: an entry that
// differs only in a text differs from its row.
TEST(SchemaUpgrade, TextsAreStoredReadBackAndCompared)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dbFendra.mdb"));
    dbtest::makeSampleDatabase(path);
    ModelDatabase db;
    ASSERT_TRUE(db.open(path).ok());
    EXPECT_TRUE(db.notice().isEmpty());

    auto plant = modDBTreatOps::LoadSystem(db, QStringLiteral("Aerated Lagoon")).value();
    EXPECT_EQ(plant.Location, "example (typical design)");
    EXPECT_EQ(modDBTreatOps::CompareSystem(db, plant).value(), StoredMatch::Same);
    plant.Location = "Riverside, north works";
    EXPECT_EQ(modDBTreatOps::CompareSystem(db, plant).value(), StoredMatch::Differs);
    ASSERT_TRUE(modDBTreatOps::SaveSystemChanges(db, plant).ok());
    EXPECT_EQ(modDBTreatOps::LoadSystem(db, QStringLiteral("Aerated Lagoon")).value().Location,
              "Riverside, north works");

    auto chem = modDBChemOps::LoadChemical(db, QStringLiteral("Phenol")).value();
    EXPECT_EQ(modDBChemOps::CompareChemical(db, chem).value(), StoredMatch::Same);
    chem.SourceLogKow = "estimated";
    EXPECT_EQ(modDBChemOps::CompareChemical(db, chem).value(), StoredMatch::Differs);
    chem.Name = "Phenol (estimated)";
    chem.Notes = "line one\nline two, \"quoted\"";
    ASSERT_TRUE(modDBChemOps::AddChemical(db, chem).ok());
    const auto stored =
        modDBChemOps::LoadChemical(db, QStringLiteral("Phenol (estimated)")).value();
    EXPECT_EQ(stored.SourceLogKow, "estimated");
    EXPECT_EQ(stored.Notes, "line one\nline two, \"quoted\"");
    EXPECT_EQ(stored.CAS, "108-95-2");
}

} // namespace

namespace {

// The shipped database as it was at layout version 2: the first layout with the descriptive
// texts added, and a text kept in them.
void makeVersion2Database(const QString& path)
{
    dbtest::makeVersion1Database(path);
    RawConnection raw(path);
    for (const char* table : {DbSchema::ChemicalsTable, DbSchema::SystemsTable}) {
        const bool chemicals = QLatin1String(table) == QLatin1String(DbSchema::ChemicalsTable);
        const QStringList texts = chemicals
                                      ? DbSchema::textColumnNames(DbSchema::ChemicalTextColumns, 2)
                                      : DbSchema::textColumnNames(DbSchema::SystemTextColumns, 2);
        for (const QString& column : texts)
            raw.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT")
                         .arg(DbSchema::quoted(table), DbSchema::quoted(column)));
    }
    raw.exec(QStringLiteral("UPDATE \"Chemicals\" SET \"CAS\" = '108-88-3' WHERE \"Name\" = "
                            "'Toluene'"));
    raw.exec(QStringLiteral("PRAGMA user_version = 2"));
}

// The declared type of each column of a table.
QHash<QString, QString> columnTypes(const QString& path, const char* table)
{
    RawConnection raw(path);
    QSqlQuery q(raw.db());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT name, type FROM pragma_table_info('%1')")
                           .arg(QLatin1String(table))));
    QHash<QString, QString> types;
    while (q.next())
        types.insert(q.value(0).toString(), q.value(1).toString());
    return types;
}

} // namespace

// A file of version 2 gains the optional inputs with their own types after a copy; what it held
// stays, a row without them reads as a chemical without them, and a value stored in them reads
// back exactly. Read as it is, it shows them empty and changes nothing.
TEST(SchemaUpgrade, Version2FileGainsTheOptionalInputs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dbFendra.mdb"));
    makeVersion2Database(path);
    const QByteArray before = dbtest::fileBytes(path);
    {
        ModelDatabase db;
        ASSERT_TRUE(db.openReadOnly(path).ok());
        EXPECT_TRUE(db.hasTextColumns());
        EXPECT_FALSE(db.hasOptionalColumns());
        const auto toluene = modDBChemOps::LoadChemical(db, QStringLiteral("Toluene"));
        ASSERT_TRUE(toluene.ok()) << toluene.message().toStdString();
        EXPECT_EQ(toluene.value().CAS, "108-88-3");
        EXPECT_FALSE(toluene.value().HenryEnthalpy_kJmol.has_value());
    }
    EXPECT_EQ(dbtest::fileBytes(path), before);

    ModelDatabase db;
    ASSERT_TRUE(db.open(path).ok());
    EXPECT_TRUE(db.notice().contains(QStringLiteral("upgraded from version 2 to version 3")))
        << db.notice().toStdString();
    EXPECT_EQ(dbtest::fileBytes(path + QStringLiteral(".bak-v2")), before);
    EXPECT_EQ(userVersion(path), 3);
    const QHash<QString, QString> types = columnTypes(path, DbSchema::ChemicalsTable);
    EXPECT_EQ(types.value(QStringLiteral("Dissociation")), QStringLiteral("INTEGER"));
    EXPECT_EQ(types.value(QStringLiteral("pKa")), QStringLiteral("REAL"));
    EXPECT_EQ(types.value(QStringLiteral("Source(pKa)")), QStringLiteral("TEXT"));
    EXPECT_EQ(columnTypes(path, DbSchema::SystemsTable).value(QStringLiteral("pH")),
              QStringLiteral("REAL"));

    auto chem = modDBChemOps::LoadChemical(db, QStringLiteral("Toluene")).value();
    EXPECT_EQ(chem.CAS, "108-88-3");
    EXPECT_EQ(chem.Dissociation, DissociationNeutral);
    EXPECT_FALSE(chem.pKa || chem.IonLogDrop || chem.SludgeKd_Lkg || chem.HenryEnthalpy_kJmol ||
                 chem.BiodegradationTemperature_C);
    EXPECT_EQ(modDBChemOps::CompareChemical(db, chem).value(), StoredMatch::Same);
    // An acid with every optional input, to the bit.
    chem.Name = "Toluic acid";
    chem.Dissociation = DissociationAcid;
    chem.pKa = 4.36f;
    chem.IonLogDrop = 3.1f;
    chem.SludgeKd_Lkg = 0.1f;
    chem.HenryEnthalpy_kJmol = 47.5f;
    chem.BiodegradationTemperature_C = 20;
    chem.SourcePKa = "handbook";
    chem.SourceSludgeKd = "measured";
    ASSERT_TRUE(modDBChemOps::AddChemical(db, chem).ok());
    const auto stored = modDBChemOps::LoadChemical(db, QStringLiteral("Toluic acid")).value();
    EXPECT_EQ(stored.Dissociation, DissociationAcid);
    EXPECT_EQ(stored.pKa, chem.pKa);
    EXPECT_EQ(stored.IonLogDrop, chem.IonLogDrop);
    EXPECT_EQ(stored.SludgeKd_Lkg, chem.SludgeKd_Lkg);
    EXPECT_EQ(stored.HenryEnthalpy_kJmol, chem.HenryEnthalpy_kJmol);
    EXPECT_EQ(stored.BiodegradationTemperature_C, chem.BiodegradationTemperature_C);
    EXPECT_EQ(stored.SourcePKa, "handbook");
    EXPECT_EQ(stored.SourceSludgeKd, "measured");
    EXPECT_EQ(modDBChemOps::CompareChemical(db, chem).value(), StoredMatch::Same);
    chem.pKa = 4.4f;
    EXPECT_EQ(modDBChemOps::CompareChemical(db, chem).value(), StoredMatch::Differs);
    // A neutral chemical stores no dissociation: its row is like one from before.
    chem.Dissociation = DissociationNeutral;
    ASSERT_TRUE(modDBChemOps::SaveChemicalChanges(db, chem).ok());
    {
        RawConnection raw(path);
        EXPECT_TRUE(raw.column(QStringLiteral("SELECT \"Dissociation\" FROM \"Chemicals\" WHERE "
                                              "\"Name\" = 'Toluic acid'"))
                        .value(0)
                        .isNull());
    }

    auto plant = modDBTreatOps::LoadSystem(db, QStringLiteral("Original System")).value();
    EXPECT_FALSE(plant.WaterTemperature_C || plant.pH || plant.BiodegradationTheta);
    plant.Name = "Winter works";
    plant.WaterTemperature_C = 10.5f;
    plant.pH = 7.8f;
    plant.BiodegradationTheta = 1.04f;
    ASSERT_TRUE(modDBTreatOps::AddSystem(db, plant).ok());
    const auto winter = modDBTreatOps::LoadSystem(db, QStringLiteral("Winter works")).value();
    EXPECT_EQ(winter.WaterTemperature_C, plant.WaterTemperature_C);
    EXPECT_EQ(winter.pH, plant.pH);
    EXPECT_EQ(winter.BiodegradationTheta, plant.BiodegradationTheta);
    EXPECT_EQ(modDBTreatOps::CompareSystem(db, plant).value(), StoredMatch::Same);
    plant.pH.reset();
    EXPECT_EQ(modDBTreatOps::CompareSystem(db, plant).value(), StoredMatch::Differs);
}
