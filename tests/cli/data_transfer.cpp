// SPDX-License-Identifier: GPL-3.0-or-later
// fendra-cli export and import of the chemicals and plants tables: a round trip into an empty
// database, files as spreadsheets save them, and refused rows reported with their line, column
// and reason while nothing is stored. The commands run in this process; the built program runs for
// the refused rows, the one test of their exit code.

#include "store/ModelDatabase.h"
#include "store/modDBChemOps.h"
#include "store/modDBTreatOps.h"
#include "tests/cli/CliTestSupport.h"
#include "tests/support/DbTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using clitest::CliRun;

const QString ChemicalHeader = QStringLiteral(
    "Name,Type,MolarMass,DataTemperature_C,WaterSolubility_g,VapourPressure,logKow,Kaw,Ksw,Kwa,"
    "Ksa,UseReadyTest,ReadyTestValue,HalfLife_h(Primary),HalfLife_h(Aeration),"
    "HalfLife_h(Settling),HalfLife_h(LagoonAerated),HalfLife_h(LagoonFacultative)");

// The optional inputs and the descriptive columns after them, as an export writes them.
const QByteArray ChemicalTextHeader =
    ",Dissociation,pKa,IonLogDrop,SludgeKd_Lkg,HenryEnthalpy_kJmol,BiodegradationTemperature_C"
    ",CAS,SMILES,Notes,Source(MolarMass),Source(WaterSolubility_g),Source(VapourPressure),"
    "Source(logKow),Source(Kaw),Source(Ksw),Source(Kwa),Source(Ksa),Source(pKa),"
    "Source(SludgeKd_Lkg),Source(HenryEnthalpy_kJmol),Source(BiodegradationTemperature_C),"
    "Source(ReadyTestValue),Source(HalfLife_h)";

// A copy of the shipped database, files beside it, and the commands run against it.
class Transfer : public clitest::ShippedDatabaseCopy {
protected:
    // The commands in this process.
    CliRun run(const QStringList& arguments, const QString& db) const
    {
        return clitest::runCommands(arguments + QStringList{QStringLiteral("--db"), db});
    }

    // The built program.
    CliRun runProgram(const QStringList& arguments, const QString& db) const
    {
        return clitest::runProgram(arguments + QStringList{QStringLiteral("--db"), db});
    }

    QString writeFile(const char* name, const QByteArray& bytes) const
    {
        const QString file = path(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }

    // Every row of a table as stored, values with their SQLite types, in table order.
    static QList<QVariantList> rows(const QString& db, const char* table)
    {
        dbtest::RawConnection raw(db);
        QSqlQuery q(raw.db());
        EXPECT_TRUE(q.exec(
            QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(QLatin1String(table))));
        QList<QVariantList> result;
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            result << row;
        }
        return result;
    }
};

// A new database with the two tables and no rows.
QString emptyDatabase(const QString& file)
{
    ModelDatabase db;
    bool created = false;
    EXPECT_TRUE(db.open(file, &created).ok());
    EXPECT_TRUE(created);
    return file;
}

TEST_F(Transfer, ExportThenImportIntoAnEmptyDatabaseGivesIdenticalTables)
{
    {
        // Names and numbers that test the file format: a comma, a quote, letters
        // beyond ASCII, and singles whose shortest text is long.
        ModelDatabase db;
        ASSERT_TRUE(db.open(m_db).ok());
        ChemicalRecord chem = modDBChemOps::LoadChemical(db, QStringLiteral("Toluene")).value();
        chem.Name = "Chloro, \"technical\" batch \xC3\xA9\xE2\x82\xAC";
        chem.MolarMass = 0.1f;
        chem.VapourPressure = 1.17549435e-38f * 1000;
        chem.logKow = -2.99999f;
        chem.HalfLife_h[2] = 9.99e37f;
        ASSERT_TRUE(modDBChemOps::AddChemical(db, chem).ok());
    }
    const QString copy = emptyDatabase(path("empty.mdb"));
    for (const char* table : {"chemicals", "plants"}) {
        SCOPED_TRACE(table);
        const QString file = path("table.csv");
        const CliRun exported = run(
            {QStringLiteral("export"), QLatin1String(table), QStringLiteral("--out"), file}, m_db);
        ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
        const CliRun imported = run({QStringLiteral("import"), QLatin1String(table), file}, copy);
        ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
        EXPECT_TRUE(imported.out.contains(QStringLiteral("added"))) << imported.out.toStdString();

        const char* sqlTable = QByteArray(table) == "chemicals" ? "Chemicals" : "Systems";
        EXPECT_EQ(rows(copy, sqlTable), rows(m_db, sqlTable));
        // And the second export is the same file, byte for byte.
        const QByteArray first = dbtest::fileBytes(file);
        ASSERT_EQ(run({QStringLiteral("export"), QLatin1String(table), QStringLiteral("--out"),
                       path("again.csv")},
                      copy)
                      .code,
                  0);
        EXPECT_EQ(dbtest::fileBytes(path("again.csv")), first);
    }
    // The header is the table's column names; booleans and numbers are written as stored.
    const QByteArray chemicals = [&] {
        run({QStringLiteral("export"), QStringLiteral("chemicals"), QStringLiteral("--out"),
             path("chem.csv")},
            m_db);
        return dbtest::fileBytes(path("chem.csv"));
    }();
    // The descriptive texts follow the numbers.
    EXPECT_TRUE(chemicals.startsWith(ChemicalHeader.toUtf8() + ChemicalTextHeader + "\r\n"));
    EXPECT_TRUE(chemicals.contains(
        "\"Chloro, \"\"technical\"\" batch \xC3\xA9\xE2\x82\xAC\",1,0.10000000149011612,"));
}

// Two imports of one file at once, each the built program in its own process: every name is
// stored once; one import stores the file and the other finds every row stored already (or the
// file busy), and stores nothing.
TEST_F(Transfer, TwoImportsAtOnceStoreEachNameOnce)
{
    const QString exported = path("chem.csv");
    ASSERT_EQ(run({QStringLiteral("export"), QStringLiteral("chemicals"), QStringLiteral("--out"),
                   exported},
                  m_db)
                  .code,
              0);
    const QList<QByteArray> lines = dbtest::fileBytes(exported).split('\n');
    ASSERT_TRUE(lines.value(1).startsWith("Toluene,"));
    const QByteArray values = lines[1].mid(lines[1].indexOf(',')).trimmed();
    const int count = 3000;
    QByteArray csv = lines[0].trimmed() + "\r\n";
    for (int i = 0; i < count; ++i)
        csv += "Imported chemical " + QByteArray::number(i) + values + "\r\n";
    const QString file = writeFile("many.csv", csv);

    QProcess first, second;
    const QStringList arguments{QStringLiteral("import"), QStringLiteral("chemicals"), file,
                                QStringLiteral("--db"), m_db};
    first.start(QStringLiteral(FENDRA_APP_DIR "/fendra-cli"), arguments);
    second.start(QStringLiteral(FENDRA_APP_DIR "/fendra-cli"), arguments);
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_TRUE(second.waitForFinished(120000));
    QList<int> codes{first.exitCode(), second.exitCode()};
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes[0], 0) << first.readAllStandardError().left(300).toStdString()
                           << second.readAllStandardError().left(300).toStdString();
    EXPECT_TRUE(codes[1] == 8 || codes[1] == 7) << codes[1];

    dbtest::RawConnection raw(m_db);
    EXPECT_EQ(raw.column(QStringLiteral("SELECT count(*) FROM \"Chemicals\" WHERE \"Name\" "
                                        "LIKE 'Imported chemical %'"))
                  .value(0)
                  .toInt(),
              count);
    EXPECT_TRUE(raw.column(QStringLiteral("SELECT lower(\"Name\") FROM \"Chemicals\" GROUP BY "
                                          "lower(\"Name\") HAVING count(*) > 1"))
                    .isEmpty());
}

TEST_F(Transfer, SpreadsheetFileIsRead)
{
    // Byte-order mark, CR LF, ";" between fields, quoted fields and a comma as text.
    const QByteArray file = "\xEF\xBB\xBF"
                            "Name;Type;MolarMass;DataTemperature_C;Kaw;Ksw;UseReadyTest;"
                            "ReadyTestValue\r\n"
                            "\"Salt; common\";2;58.44;25;0;\"1.5\";1;40\r\n"
                            "\"Dye \"\"Red\"\"\";2;300;20;0.001;12;1;0\r\n";
    const QString db = emptyDatabase(path("empty.mdb"));
    const CliRun imported = run(
        {QStringLiteral("import"), QStringLiteral("chemicals"), writeFile("sheet.csv", file)}, db);
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();

    ModelDatabase open;
    ASSERT_TRUE(open.open(db).ok());
    EXPECT_EQ(modDBChemOps::ChemicalNames(open).value(),
              (QStringList{QStringLiteral("Salt; common"), QStringLiteral("Dye \"Red\"")}));
    const ChemicalRecord salt =
        modDBChemOps::LoadChemical(open, QStringLiteral("Salt; common")).value();
    EXPECT_EQ(salt.Type, 2);
    EXPECT_EQ(salt.MolarMass, 58.44f);
    EXPECT_EQ(salt.Ksw, 1.5f);
    EXPECT_EQ(salt.UseReadyTest, VbTrue);
    EXPECT_EQ(salt.ReadyTestValue, 40.0f);
}

// One file whose rows each break one rule: every row is reported with its line, column and
// reason, the exit code says "refused rows", and nothing of the file is stored. The program
// itself runs, for that exit code.
TEST_F(Transfer, RefusedRowsAreReportedAndNothingIsStored)
{
    const QByteArray good = ",1,100,25,500,10,2.5,,,,,0,-1,10,10,10,10,10";
    QByteArray file = ChemicalHeader.toUtf8() + "\n";
    file += "Alpha" + good + "\n";                                   // 2 stored if all pass
    file += "  " + good + "\n";                                      // 3
    file += QByteArray(256, 'x') + good + "\n";                      // 4
    file += "ALPHA" + good + "\n";                                   // 5
    file += "Toluene" + good + "\n";                                 // 6
    file += "Beta,1,-5,25,500,10,2.5,,,,,0,-1,10,10,10,10,10\n";     // 7
    file += "Gamma,1,abc,25,500,10,2.5,,,,,0,-1,10,10,10,10,10\n";   // 8
    file += "Delta,4,100,25,500,10,2.5,,,,,0,-1,10,10,10,10,10\n";   // 9
    file += "Epsilon,1,100,25,500,10,2.5,,,,,2,-1,10,10,10,10,10\n"; // 10
    file += "Zeta,2,100,25,,,,0.5,,,,0,-1,10,10,10,10,10\n";         // 11
    file += "Eta,1,100,25,500,10,2.5,,,,,1,150,,,,,\n";              // 12
    file += "Theta,1,100,25\n";                                      // 13
    file += "Iota,1,100,25,500,10,20,,,,,0,-1,10,10,10,10,10\n";     // 14
    file += "Kappa,1,100,25,500,10,2.5,,,,,0,-1,10,10,0,10,10\n";    // 15
    file += "Lambda,1,1e39,25,500,10,2.5,,,,,0,-1,10,10,10,10,10\n"; // 16
    file += "\"Mu, \"\"quoted\"\"\",3,100,25,,,,,,0,2,1,50,,,,,\n";  // 17 passes
    const struct {
        int line;
        const char* column;
        const char* reason;
    } expected[] = {
        {3, "Name", "The name is blank."},
        {4, "Name", "The name has 256 characters; at most 255 are allowed."},
        {5, "Name", "The name \"ALPHA\" is already on line 2"},
        {6, "Name", "A chemical named \"Toluene\" is already stored; --update replaces it."},
        {7, "MolarMass", "The molar mass is -5 g/mol; it must be above zero."},
        {8, "MolarMass", "The value \"abc\" is not a number."},
        {9, "Type", "The chemical type is 4; it must be 1, 2 or 3."},
        {10, "UseReadyTest", "The value \"2\" is not 0 (no) or 1 (yes)."},
        {11, "Ksw", "The field is empty, and this chemical uses it."},
        {12, "ReadyTestValue", "The Ready Test result is 150 %; it must be from 0 to 100 %."},
        {13, nullptr, "The row has 4 fields; the header has 18."},
        {14, "logKow", "The log Kow is 20; it must be from -3 to 12."},
        {15, "HalfLife_h(Settling)", "The Settling half-life is 0 h; it must be above zero."},
        {16, "MolarMass", "The value \"1e39\" is outside 1E-38 to 1E+38 in magnitude."},
    };
    const QStringList before = rows(m_db, "Chemicals").isEmpty() ? QStringList() : [&] {
        ModelDatabase db;
        EXPECT_TRUE(db.open(m_db).ok());
        return modDBChemOps::ChemicalNames(db).value();
    }();
    const QByteArray stored = dbtest::fileBytes(m_db);

    const QString csv = writeFile("bad.csv", file);
    for (const bool dryRun : {false, true}) {
        SCOPED_TRACE(dryRun ? "--dry-run" : "import");
        QStringList arguments{QStringLiteral("import"), QStringLiteral("chemicals"), csv};
        if (dryRun)
            arguments << QStringLiteral("--dry-run");
        const CliRun o = runProgram(arguments, m_db);
        EXPECT_EQ(o.code, 8);
        for (const auto& e : expected) {
            const QString where = e.column ? QStringLiteral("line %1, column \"%2\": ")
                                                 .arg(e.line)
                                                 .arg(QLatin1String(e.column))
                                           : QStringLiteral("line %1: ").arg(e.line);
            EXPECT_TRUE(o.err.contains(where + QString::fromUtf8(e.reason)))
                << where.toStdString() << e.reason << "\n"
                << o.err.toStdString();
        }
        EXPECT_FALSE(o.err.contains(QStringLiteral("fendra-cli: line 2"))) << o.err.toStdString();
        EXPECT_FALSE(o.err.contains(QStringLiteral("fendra-cli: line 17"))) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("14 rows refused; nothing was stored.")))
            << o.err.toStdString();
    }
    ModelDatabase db;
    ASSERT_TRUE(db.open(m_db).ok());
    EXPECT_EQ(modDBChemOps::ChemicalNames(db).value(), before);
}

TEST_F(Transfer, HeaderColumnsAreMatchedByName)
{
    const struct {
        const char* name;
        QByteArray file;
        const char* message; // empty: imported
    } cases[] = {
        {"order free, unused columns left out",
         "Type,Name,MolarMass,DataTemperature_C,UseReadyTest,ReadyTestValue,Kwa,Ksa\n"
         "3,Omega,100,25,1,50,0,2\n",
         ""},
        {"unknown column", "Name,Type,Colour\nOmega,1,red\n",
         "line 1, column \"Colour\": There is no such column in the table \"Chemicals\"."},
        {"column named twice", "Name,Name\nOmega,Omega\n",
         "line 1, column \"Name\": The column is named twice."},
        {"used column missing",
         "Name,Type,MolarMass,DataTemperature_C,UseReadyTest,ReadyTestValue,Kwa\n"
         "Omega,3,100,25,1,50,0\n",
         "line 2, column \"Ksa\": The file has no such column, and this chemical uses it."},
        {"quote never closed", "Name,Type\n\"Omega,1\n", "Line 2: a quoted field is never closed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString db = emptyDatabase(path("empty.mdb"));
        const CliRun o = run({QStringLiteral("import"), QStringLiteral("chemicals"),
                              writeFile("header.csv", c.file)},
                             db);
        if (*c.message == 0) {
            EXPECT_EQ(o.code, 0) << o.err.toStdString();
        } else {
            EXPECT_EQ(o.code, 8);
            EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.message))) << o.err.toStdString();
        }
        QFile::remove(db);
    }
}

// --update replaces a stored plant in its place, but never "Original System"; --dry-run checks
// and stores nothing.
TEST_F(Transfer, UpdateReplacesStoredRowsButNeverTheReferencePlant)
{
    const QString file = path("plants.csv");
    ASSERT_EQ(
        run({QStringLiteral("export"), QStringLiteral("plants"), QStringLiteral("--out"), file},
            m_db)
            .code,
        0);
    const QStringList lines =
        QString::fromUtf8(dbtest::fileBytes(file)).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 4);
    const QString header = lines[0];
    const int flow = header.split(u',').indexOf(QStringLiteral("Influent Flow"));
    auto withFlow = [&](const QString& line, const QString& name, const QString& value) {
        QStringList cells = line.split(u',');
        cells[0] = name;
        cells[flow] = value;
        return cells.join(u',');
    };
    // The second stored plant with its flow changed and its name in other letter case.
    ModelDatabase db;
    ASSERT_TRUE(db.open(m_db).ok());
    const QStringList names = modDBTreatOps::SystemNames(db).value();
    const int second = names.indexOf(QStringLiteral("Original System")) == 0 ? 1 : 0;
    const QString changed =
        withFlow(lines[1 + second], names[second].toUpper(), QStringLiteral("123.5"));
    const QString update = header + QStringLiteral("\n") + changed + QStringLiteral("\n");

    const CliRun dry = run({QStringLiteral("import"), QStringLiteral("plants"),
                            writeFile("u.csv", update.toUtf8()), QStringLiteral("--update"),
                            QStringLiteral("--dry-run")},
                           m_db);
    EXPECT_EQ(dry.code, 0) << dry.err.toStdString();
    EXPECT_EQ(modDBTreatOps::SystemNames(db).value(), names);

    const CliRun updated = run({QStringLiteral("import"), QStringLiteral("plants"), path("u.csv"),
                                QStringLiteral("--update")},
                               m_db);
    ASSERT_EQ(updated.code, 0) << updated.err.toStdString();
    QStringList expectedNames = names;
    expectedNames[second] = names[second].toUpper();
    EXPECT_EQ(modDBTreatOps::SystemNames(db).value(), expectedNames);
    EXPECT_EQ(modDBTreatOps::LoadSystem(db, expectedNames[second]).value().InfluentFlow, 123.5f);

    const int original = names.indexOf(QStringLiteral("Original System"));
    ASSERT_GE(original, 0);
    const QString reference =
        header + QStringLiteral("\n") +
        withFlow(lines[1 + original], QStringLiteral("Original System"), QStringLiteral("5")) +
        QStringLiteral("\n");
    const CliRun refused = run({QStringLiteral("import"), QStringLiteral("plants"),
                                writeFile("o.csv", reference.toUtf8()), QStringLiteral("--update")},
                               m_db);
    EXPECT_EQ(refused.code, 8);
    EXPECT_TRUE(refused.err.contains(QStringLiteral(
        "line 2, column \"Name\": The treatment plant \"Original System\" is the program's "
        "reference and is never replaced.")))
        << refused.err.toStdString();
}

} // namespace

namespace {

// A chemicals file of many rows: both ways of giving biodegradation, "no degradation" half-lives,
// numbers of every magnitude.
QByteArray manyChemicals(int rows)
{
    QByteArray csv = ChemicalHeader.toUtf8() + "\r\n";
    for (int i = 0; i < rows; ++i) {
        const QByteArray n = QByteArray::number(i);
        if (i % 3 == 0)
            csv += "Ready " + n + ",2,1" + n + ".5,20,,,,0." + n + "1,3" + n + ",,,1," +
                   QByteArray::number(i % 101) + ",,,,,\r\n";
        else
            csv += "Substance " + n + ",1,9" + n + ",25,1.5e-" + QByteArray::number(i % 9) + ",0." +
                   n + ",3.2,,,,,0,,4" + n + ",1" + n + ",1E+11,200,1E+11\r\n";
    }
    return csv;
}

} // namespace

TEST_F(Transfer, ManyRowsAtOnceStoreWhatSingleImportsStore)
{
    constexpr int Rows = 20000;
    constexpr int Step = 50; // the rows also imported one by one
    const QByteArray csv = manyChemicals(Rows);
    const QString whole = emptyDatabase(path("whole.mdb"));
    const QString single = emptyDatabase(path("single.mdb"));
    const CliRun all = run(
        {QStringLiteral("import"), QStringLiteral("chemicals"), writeFile("many.csv", csv)}, whole);
    ASSERT_EQ(all.code, 0) << all.err.toStdString();
    const QList<QByteArray> lines = csv.split('\n');
    for (int i = 0; i < Rows; i += Step) {
        const CliRun one = run({QStringLiteral("import"), QStringLiteral("chemicals"),
                                writeFile("one.csv", lines[0] + '\n' + lines[1 + i])},
                               single);
        ASSERT_EQ(one.code, 0) << one.err.toStdString();
    }
    const QList<QVariantList> stored = rows(whole, "Chemicals");
    const QList<QVariantList> singles = rows(single, "Chemicals");
    ASSERT_EQ(stored.size(), Rows);
    ASSERT_EQ(singles.size(), Rows / Step);
    for (int k = 0; k < singles.size(); ++k)
        ASSERT_EQ(stored[k * Step], singles[k]) << k;

    // Every name again, replacing: the same table.
    const CliRun again = run({QStringLiteral("import"), QStringLiteral("chemicals"),
                              QStringLiteral("--update"), path("many.csv")},
                             whole);
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("0 chemicals added, 20000 replaced")))
        << again.out.toStdString();
    EXPECT_EQ(rows(whole, "Chemicals"), stored);
}

namespace {

// The descriptive texts travel with their rows: a chemical's CAS number, SMILES, notes (with a
// line break, a comma and quotes) and sources, and a plant's location, notes and source come
// back from an export exactly, and the header names their columns.
TEST_F(Transfer, DescriptiveTextsMakeTheRoundTrip)
{
    {
        ModelDatabase db;
        ASSERT_TRUE(db.open(m_db).ok());
        ChemicalRecord chem = modDBChemOps::LoadChemical(db, QStringLiteral("Phenol")).value();
        chem.Name = "Phenol, own measurement";
        chem.Notes = "line one\r\nline two, \"quoted\"";
        chem.SourceLogKow = "=measured, handbook p. 123";
        chem.SourceMolarMass.clear();
        ASSERT_TRUE(modDBChemOps::AddChemical(db, chem).ok());
        PlantRecord plant = modDBTreatOps::LoadSystem(db, QStringLiteral("Aerated Lagoon")).value();
        plant.Name = "North Works";
        plant.Location = "Riverside; north bank";
        plant.Notes = "";
        ASSERT_TRUE(modDBTreatOps::AddSystem(db, plant).ok());
    }
    const QString copy = emptyDatabase(path("empty.mdb"));
    for (const char* table : {"chemicals", "plants"}) {
        SCOPED_TRACE(table);
        const QString file = path("table.csv");
        ASSERT_EQ(
            run({QStringLiteral("export"), QLatin1String(table), QStringLiteral("--out"), file},
                m_db)
                .code,
            0);
        const QByteArray header = dbtest::fileBytes(file).split('\r').front();
        EXPECT_TRUE(header.endsWith(QByteArray(table) == "chemicals"
                                        ? "Source(ReadyTestValue),Source(HalfLife_h)"
                                        : "Location,Notes,Source"))
            << header.toStdString();
        const CliRun imported = run({QStringLiteral("import"), QLatin1String(table), file}, copy);
        ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
        const char* sqlTable = QByteArray(table) == "chemicals" ? "Chemicals" : "Systems";
        EXPECT_EQ(rows(copy, sqlTable), rows(m_db, sqlTable));
    }
    ModelDatabase db;
    ASSERT_TRUE(db.openReadOnly(copy).ok());
    const auto chem = modDBChemOps::LoadChemical(db, QStringLiteral("Phenol, own measurement"));
    EXPECT_EQ(chem.value().Notes, "line one\r\nline two, \"quoted\"");
    EXPECT_EQ(chem.value().SourceLogKow, "=measured, handbook p. 123");
    EXPECT_EQ(chem.value().CAS, "108-95-2");
    EXPECT_EQ(chem.value().SourceMolarMass, "");
    EXPECT_EQ(modDBTreatOps::LoadSystem(db, QStringLiteral("North Works")).value().Location,
              "Riverside; north bank");
}

// A file written before the descriptive texts existed still imports: new rows get empty texts,
// and a row it replaces keeps its own texts. A CAS number with a wrong check digit refuses its
// row by line and column, and nothing is stored.
TEST_F(Transfer, OldFilesImportAndCasNumbersAreChecked)
{
    const QString old =
        writeFile("old.csv", (ChemicalHeader +
                              QStringLiteral("\r\nToluene,1,92.5,25,526,3800,2.73,,,,,1,80,,,,,"
                                             "\r\nXylene,1,106.17,25,178,1100,3.15,,,,,1,60,,,,,"
                                             "\r\n"))
                                 .toUtf8());
    const CliRun imported = run(
        {QStringLiteral("import"), QStringLiteral("chemicals"), old, QStringLiteral("--update")},
        m_db);
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    {
        ModelDatabase db;
        ASSERT_TRUE(db.openReadOnly(m_db).ok());
        const ChemicalRecord toluene =
            modDBChemOps::LoadChemical(db, QStringLiteral("Toluene")).value();
        EXPECT_FLOAT_EQ(toluene.MolarMass, 92.5f);
        EXPECT_EQ(toluene.CAS, "108-88-3");
        EXPECT_EQ(toluene.SMILES, "Cc1ccccc1");
        const ChemicalRecord xylene =
            modDBChemOps::LoadChemical(db, QStringLiteral("Xylene")).value();
        EXPECT_FLOAT_EQ(xylene.MolarMass, 106.17f);
        EXPECT_EQ(xylene.CAS, "");
    }

    const QByteArray before = dbtest::fileBytes(m_db);
    const QString wrong =
        writeFile("cas.csv",
                  (ChemicalHeader + QStringLiteral(",CAS\r\nStyrene,1,104.15,25,310,670,2.95,,,,,1,"
                                                   "70,,,,,, 100-42-5 \r\nCumene,1,120.19,25,61,"
                                                   "610,3.66,,,,,1,70,,,,,,98-28-8\r\n"))
                      .toUtf8());
    const CliRun refused =
        run({QStringLiteral("import"), QStringLiteral("chemicals"), wrong}, m_db);
    EXPECT_NE(refused.code, 0);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("line 3, column \"CAS\": The CAS number "
                                                    "\"98-28-8\" ends in 8, but its check digit "
                                                    "must be 2")))
        << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains(QStringLiteral("line 2"))) << refused.err.toStdString();
    EXPECT_EQ(dbtest::fileBytes(m_db), before);
}

// The optional inputs travel with their rows; a file without their columns replaces a row and
// leaves them as they were, and an acid without its pKa is refused by line and column.
TEST_F(Transfer, OptionalInputsMakeTheRoundTripAndMayBeLeftOut)
{
    {
        ModelDatabase db;
        ASSERT_TRUE(db.open(m_db).ok());
        ChemicalRecord chem = modDBChemOps::LoadChemical(db, QStringLiteral("Toluene")).value();
        chem.Dissociation = DissociationBase;
        chem.pKa = 9.5f;
        chem.SludgeKd_Lkg = 0.1f;
        chem.HenryEnthalpy_kJmol = 33.3f;
        ASSERT_TRUE(modDBChemOps::SaveChemicalChanges(db, chem).ok());
        PlantRecord plant =
            modDBTreatOps::LoadSystem(db, QStringLiteral("Original System")).value();
        plant.Name = "Cold works";
        plant.WaterTemperature_C = 8.5f;
        plant.pH = 6.8f;
        ASSERT_TRUE(modDBTreatOps::AddSystem(db, plant).ok());
    }
    const QString copy = emptyDatabase(path("empty.mdb"));
    for (const char* table : {"chemicals", "plants"}) {
        const QString file = path("table.csv");
        ASSERT_EQ(
            run({QStringLiteral("export"), QLatin1String(table), QStringLiteral("--out"), file},
                m_db)
                .code,
            0);
        ASSERT_EQ(run({QStringLiteral("import"), QLatin1String(table), file}, copy).code, 0);
    }
    const QString old = writeFile(
        "old.csv",
        (ChemicalHeader + QStringLiteral("\r\nToluene,1,92.5,25,526,3800,2.73,,,,,1,80,,,,,\r\n"))
            .toUtf8());
    ASSERT_EQ(run({QStringLiteral("import"), QStringLiteral("chemicals"), old,
                   QStringLiteral("--update")},
                  copy)
                  .code,
              0);
    {
        ModelDatabase db;
        ASSERT_TRUE(db.openReadOnly(copy).ok());
        const ChemicalRecord toluene =
            modDBChemOps::LoadChemical(db, QStringLiteral("Toluene")).value();
        EXPECT_FLOAT_EQ(toluene.MolarMass, 92.5f);
        EXPECT_EQ(toluene.Dissociation, DissociationBase);
        EXPECT_EQ(toluene.pKa, 9.5f);
        EXPECT_EQ(toluene.SludgeKd_Lkg, 0.1f);
        EXPECT_EQ(toluene.HenryEnthalpy_kJmol, 33.3f);
        EXPECT_FALSE(toluene.IonLogDrop.has_value());
        const PlantRecord cold =
            modDBTreatOps::LoadSystem(db, QStringLiteral("Cold works")).value();
        EXPECT_EQ(cold.WaterTemperature_C, 8.5f);
        EXPECT_EQ(cold.pH, 6.8f);
        EXPECT_FALSE(cold.BiodegradationTheta.has_value());
    }
    const QString acid = writeFile(
        "acid.csv", (ChemicalHeader + QStringLiteral(",Dissociation,pKa\r\nBenzoic acid,1,122.12,"
                                                     "25,3400,0.1,1.87,,,,,1,80,,,,,,1,\r\n"))
                        .toUtf8());
    const CliRun refused = run({QStringLiteral("import"), QStringLiteral("chemicals"), acid}, copy);
    EXPECT_NE(refused.code, 0);
    EXPECT_TRUE(refused.err.contains(QStringLiteral(
        "line 2, column \"pKa\": The chemical is an acid, so its pKa must be given.")))
        << refused.err.toStdString();
}

// The rows of the shipped database that a user's copy lacks are added from it, and no stored
// row is changed; a second run finds nothing to add.
TEST_F(Transfer, RowsOfTheShippedDatabaseAreAddedWhereMissing)
{
    {
        ModelDatabase db;
        ASSERT_TRUE(db.open(m_db).ok());
        ASSERT_TRUE(modDBChemOps::DeleteChemical(db, QStringLiteral("Phenol")).ok());
        ASSERT_TRUE(modDBChemOps::DeleteChemical(db, QStringLiteral("Lindane")).ok());
        ChemicalRecord benzene = modDBChemOps::LoadChemical(db, QStringLiteral("Benzene")).value();
        benzene.MolarMass = 80;
        benzene.CAS.clear();
        ASSERT_TRUE(modDBChemOps::SaveChemicalChanges(db, benzene).ok());
        ASSERT_TRUE(modDBTreatOps::DeleteSystem(db, QStringLiteral("Aerated Lagoon")).ok());
    }
    const QString shipped = QStringLiteral(FENDRA_APP_DIR "/DataFiles/dbFendra.mdb");
    const QByteArray shippedBytes = dbtest::fileBytes(shipped);
    const CliRun chemicals =
        run({QStringLiteral("import"), QStringLiteral("chemicals"), shipped}, m_db);
    ASSERT_EQ(chemicals.code, 0) << chemicals.err.toStdString();
    EXPECT_TRUE(chemicals.out.contains(QStringLiteral("2 chemicals added, 0 replaced")))
        << chemicals.out.toStdString();
    const CliRun plants = run({QStringLiteral("import"), QStringLiteral("plants"), shipped}, m_db);
    ASSERT_EQ(plants.code, 0) << plants.err.toStdString();
    EXPECT_TRUE(plants.out.contains(QStringLiteral("1 plants added"))) << plants.out.toStdString();
    EXPECT_EQ(dbtest::fileBytes(shipped), shippedBytes);

    ModelDatabase db;
    ASSERT_TRUE(db.openReadOnly(m_db).ok());
    const QStringList names = modDBChemOps::ChemicalNames(db).value();
    EXPECT_EQ(names.size(), 16);
    // Added at the end, in the shipped order, with their texts.
    EXPECT_EQ(names.mid(14), QStringList({QStringLiteral("Lindane"), QStringLiteral("Phenol")}));
    EXPECT_EQ(modDBChemOps::LoadChemical(db, QStringLiteral("Phenol")).value().CAS, "108-95-2");
    const ChemicalRecord benzene =
        modDBChemOps::LoadChemical(db, QStringLiteral("Benzene")).value();
    EXPECT_FLOAT_EQ(benzene.MolarMass, 80);
    EXPECT_EQ(benzene.CAS, "");
    EXPECT_EQ(modDBTreatOps::SystemNames(db).value().size(), 4);

    const CliRun again =
        run({QStringLiteral("import"), QStringLiteral("chemicals"), shipped}, m_db);
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(again.out.contains(QStringLiteral("nothing was added"))) << again.out.toStdString();
    const CliRun update = run({QStringLiteral("import"), QStringLiteral("chemicals"), shipped,
                               QStringLiteral("--update")},
                              m_db);
    EXPECT_NE(update.code, 0);
}

// The rows of another model database that break the entry rules are named by their names, not
// by the lines of a file the user never sees.
TEST_F(Transfer, RefusedRowsOfAnotherDatabaseAreNamedByTheirNames)
{
    const QString source = path("source.mdb");
    ASSERT_TRUE(QFile::copy(m_db, source));
    {
        dbtest::RawConnection raw(source);
        raw.exec(QStringLiteral("CREATE TEMP TABLE row AS SELECT * FROM \"Chemicals\" WHERE "
                                "\"Name\" = 'Benzene'"));
        for (const char* change : {"\"Name\" = 'Broken', \"MolarMass\" = -1",
                                   "\"Name\" = 'Bad CAS', \"MolarMass\" = 78.11, \"CAS\" = '12'"}) {
            raw.exec(QStringLiteral("UPDATE temp.row SET %1").arg(QLatin1String(change)));
            raw.exec(QStringLiteral("INSERT INTO \"Chemicals\" SELECT * FROM temp.row"));
        }
    }
    const CliRun o = run({QStringLiteral("import"), QStringLiteral("chemicals"), source}, m_db);
    EXPECT_EQ(o.code, 8);
    const QStringList lines = o.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << o.err.toStdString();
    EXPECT_TRUE(lines[0].startsWith(
        QStringLiteral("fendra-cli: chemical \"Broken\", column \"MolarMass\": ")))
        << lines[0].toStdString();
    EXPECT_TRUE(
        lines[1].startsWith(QStringLiteral("fendra-cli: chemical \"Bad CAS\", column \"CAS\": ")))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("fendra-cli: 2 rows refused; nothing was stored."));
    EXPECT_FALSE(o.err.contains(QStringLiteral("line "))) << o.err.toStdString();
}

// import brings a model database of the first layout up to date before it stores, after
// copying it beside itself, and says so; a dry run leaves it as it is.
TEST_F(Transfer, ImportUpgradesAnOlderDatabaseFirst)
{
    const QString old = path("old.mdb");
    dbtest::makeVersion1Database(old);
    const QByteArray before = dbtest::fileBytes(old);
    const QString file = writeFile(
        "new.csv", "Name,Type,MolarMass,DataTemperature_C,WaterSolubility_g,VapourPressure,"
                   "logKow,UseReadyTest,ReadyTestValue,CAS\r\nXylene,1,106.17,25,178,1100,3.15,"
                   "1,60,1330-20-7\r\n");
    const CliRun dryRun = run(
        {QStringLiteral("import"), QStringLiteral("chemicals"), file, QStringLiteral("--dry-run")},
        old);
    ASSERT_EQ(dryRun.code, 0) << dryRun.err.toStdString();
    EXPECT_TRUE(dryRun.out.contains(QStringLiteral("1 chemicals would be added")))
        << dryRun.out.toStdString();
    EXPECT_EQ(dbtest::fileBytes(old), before);
    EXPECT_FALSE(QFileInfo::exists(old + QStringLiteral(".bak-v1")));

    const CliRun imported = run({QStringLiteral("import"), QStringLiteral("chemicals"), file}, old);
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.err.contains(QStringLiteral("upgraded from version 1 to version 3")))
        << imported.err.toStdString();
    EXPECT_EQ(dbtest::fileBytes(old + QStringLiteral(".bak-v1")), before);
    ModelDatabase db;
    ASSERT_TRUE(db.openReadOnly(old).ok());
    EXPECT_EQ(db.schemaVersion(), 3);
    EXPECT_EQ(modDBChemOps::LoadChemical(db, QStringLiteral("Xylene")).value().CAS, "1330-20-7");
    EXPECT_EQ(modDBChemOps::ChemicalNames(db).value().size(), 14);
}

} // namespace
