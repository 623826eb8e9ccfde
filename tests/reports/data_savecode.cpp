// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation file: whole files for one, two and three tanks, the cells of the user's text,
// the bubble line, the bytes on disk and a failed write.

#include "FendraVersion.h"
#include "core/NumberText.h"
#include "core/modGeneral.h"
#include "reports/modSaveCode.h"
#include "tests/support/FileFaults.h"
#include "tests/support/SampleSimulations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Type 1 chemical with half-lives, one primary tank without aeration.
SimulationState oneTank()
{
    SimulationState s;
    GeneralValues& g = s.General;
    Samples::setUnitSigns(g);
    g.VersionText = "Version 2.11";
    g.VersionDate = "June 2024";
    g.SimID = "Run 1";
    g.SimTime = "10:15:00";

    ChemicalRecord& c = s.Chemical;
    c.Name = "Toluene";
    c.Type = 1;
    c.ZAir = 0.0004f;
    c.ZWater = 0.5f;
    c.ZBiosolids = 250;
    c.MolarMass = 92.14f;
    c.DataTemperature_C = 25;
    c.Temperature_K = 298.15f;
    c.logKow = 2.73f;
    c.WaterSolubility_g = 515;
    c.MolarSolubility = 5.5f;
    c.Kow = 537;
    c.VapourPressure = 3800;
    c.Kaw = 0.25f;
    c.HenrysLawConstant = 620;
    c.Ksw = 1.5f;
    c.HalfLife_h = {10, 20, 30, 40, 50};
    c.HalfLife_d = {1, 2, 3, 4, 5};
    c.HalfLifeBiomass_h = {11, 21, 31, 41, 51};
    c.HalfLifeBiomass_d = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f};
    c.RateConstantBiomass_h = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    c.RateConstantBiomass_d = {2.4f, 4.8f, 7.2f, 9.6f, 12};

    PlantRecord& p = s.Plant;
    p.Name = "Plant A";
    p.NumberOfTanks = 1;
    p.InfluentFlow = 1000;
    p.MTCGas = 10;
    p.InfluentVSSFlow = 150000;
    p.MTCLiquid = 0.1f;
    p.InfluentVSSConc = 150;
    p.MTCOverall = 0.05f;
    p.BiosolidsDensity = 1000;
    p.AeratedTankIndex = NoAeratedTank;
    p.TotalLosses_gh = 0.5f;
    p.TotalLosses_molh = 0.005f;
    p.TotalLosses_pct = 50;

    TankRecord& t = p.Tanks[0];
    t.Type = TankPrimary;
    t.OutflowVSSConc = 50;
    t.Area = 250;
    t.Depth = 4;
    t.WaterVolume = 1000;
    t.BiosolidsFraction = 0.02f;
    t.BiosolidsVolume = 0.5f;
    t.InflowWaterFlow = 1000;
    t.OutflowWaterFlow = 990;
    t.RemoveWaterFlow = 10;
    t.RemoveFlow = 0.01f;
    t.InflowVSSFlow = 150000;
    t.OutflowVSSFlow = 49500;
    t.RemoveVSSFlow = 100500;
    t.InflowVSSConc = 150;
    t.RemoveVSSConc = 10050;
    t.BiosolidsRetentionTime_h = 12;
    t.BiosolidsRetentionTime_d = 0.5f;
    t.HydraulicRetentionTime_h = 6;
    t.HydraulicRetentionTime_d = 0.25f;
    t.Biodegradation_gh = 0.2f;
    t.RemoveFlux_gh = 0.3f;
    t.Losses_gh = 0.5f;
    t.Biodegradation_molh = 0.002f;
    t.RemoveFlux_molh = 0.003f;
    t.Losses_molh = 0.005f;
    t.Biodegradation_pct = 20;
    t.SludgeRemoval_pct = 30;
    t.Losses_pct = 50;
    t.Fugacity = 1e-5f;
    t.ConcWater_gm3 = 0.0005f;
    t.ConcBiosolids_gm3 = 0.5f;
    t.ConcTotal_gm3 = 0.000505f;
    t.Amount_g = 0.5f;
    t.ConcWater_molm3 = 5e-6f;
    t.ConcBiosolids_molm3 = 0.005f;
    t.ConcTotal_molm3 = 5.05e-6f;
    t.Amount_mol = 0.005f;
    t.ZInflow = 0.5f;
    t.ZOutflow = 0.5f;
    t.ZRemove = 125;
    t.InflowFlux_gh = 1;
    t.OutflowFlux_gh = 0.5f;
    t.InflowFlux_molh = 0.01f;
    t.OutflowFlux_molh = 0.005f;
    t.InflowConc_gm3 = 0.001f;
    t.OutflowConc_gm3 = 0.0005f;
    t.RemoveConc_gm3 = 0.03f;
    t.InflowConc_molm3 = 1e-5f;
    t.OutflowConc_molm3 = 5e-6f;
    t.RemoveConc_molm3 = 0.0003f;
    t.DInflow = 500;
    t.DOutflow = 495;
    t.DRemove = 1250;
    t.DBiodegradation = 12.5f;
    t.DVolatilizationBubbles = 3; // not aerated: no bubble line

    MassBalanceTotals& m = s.Totals;
    m.Influent_gh = 1;
    m.Influent_molh = 0.01f;
    m.Influent_pct = 100;
    m.Effluent_gh = 0.5f;
    m.Effluent_molh = 0.005f;
    m.Effluent_pct = 50;
    return s;
}

// Type 2 chemical, a primary tank and an aerated second tank; results all zero.
SimulationState twoTanks()
{
    SimulationState s;
    Samples::setUnitSigns(s.General);
    s.General.VersionText = "V";
    s.General.VersionDate = "D";
    s.General.SimID = "B";
    s.General.Comments = "two tanks";
    s.General.SimTime = "t";
    s.Chemical.Name = "Chem B";
    s.Chemical.Type = 2;
    s.Chemical.Kaw = 0.5f;
    s.Chemical.Ksw = 2;
    PlantRecord& p = s.Plant;
    p.Name = "Plant B";
    p.NumberOfTanks = 2;
    p.Tanks[0].Type = TankPrimary;
    p.Tanks[0].DVolatilizationBubbles = 7;
    p.Tanks[1].Type = TankAeration;
    p.Tanks[1].UseAeration = VbTrue;
    p.Tanks[1].OutflowVSSConc = 2500;
    p.Tanks[1].DVolatilizationBubbles = 0.75f;
    p.AeratedTankIndex = 1;
    p.AeratedBiosolidsVolume = 5;
    p.AeratedBiosolidsRemoval = 100;
    p.AeratedRetentionTime_h = 240;
    p.AeratedRetentionTime_d = 10;
    return s;
}

// Type 3 chemical with a Ready Test result, primary, aerated and facultative lagoon tanks.
SimulationState threeTanks()
{
    SimulationState s;
    Samples::setUnitSigns(s.General);
    s.General.VersionText = "V";
    s.General.VersionDate = "D";
    s.General.SimID = "C";
    s.General.SimTime = "t";
    ChemicalRecord& c = s.Chemical;
    c.Name = "Chem C";
    c.Type = 3;
    c.DataTemperature_C = -2.5f;
    c.Kwa = 4;
    c.Ksa = 8;
    c.Kaw = 0.25f;
    c.Ksw = 2;
    c.UseReadyTest = VbTrue;
    c.ReadyTestValue = 75;
    PlantRecord& p = s.Plant;
    p.Name = "Plant C";
    p.NumberOfTanks = 3;
    p.Tanks[0].Type = TankPrimary;
    p.Tanks[1].Type = TankAeration;
    p.Tanks[1].UseAeration = VbTrue;
    p.Tanks[1].OutflowVSSConc = 2000;
    p.Tanks[1].DVolatilizationBubbles = 2.5f;
    p.Tanks[2].Type = TankLagoonFacultative;
    p.Tanks[2].Fugacity = -0.5f;
    p.AeratedTankIndex = 1;
    p.AeratedBiosolidsVolume = 0.5f;
    return s;
}

// A fixture file (UTF-8, LF) as the bytes the file must hold: Windows-1252 with CR LF.
QByteArray expectedFile(const char* name)
{
    QFile file(QStringLiteral(FENDRA_TEST_DATA "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(u'\n', QStringLiteral("\r\n"));
    return NumberText::ToWindows1252(text);
}

QList<QByteArray> linesOf(const QByteArray& bytes)
{
    return bytes.split('\n');
}

// Compares line by line so a failure names the first line that differs.
void expectSameLines(const QByteArray& actual, const QByteArray& expected)
{
    const QList<QByteArray> a = linesOf(actual), e = linesOf(expected);
    for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i)
        ASSERT_EQ(a[i].toStdString(), e[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(a.size(), e.size());
    EXPECT_EQ(actual, expected);
}

QByteArray fileOf(const SimulationState& s, const char* date = "d")
{
    return modSaveCode::SimulationFileBytes(s, QString::fromLatin1(date));
}

// The line that starts with the given text.
QByteArray lineStarting(const QByteArray& file, const QByteArray& start)
{
    for (const QByteArray& line : linesOf(file)) {
        if (line.startsWith(start))
            return line.chopped(1); // without the CR
    }
    return "(missing)";
}

} // namespace

TEST(SimulationFile, WholeFiles)
{
    expectSameLines(fileOf(oneTank(), "3/4/2024"), expectedFile("savecode_one_tank.txt"));
    expectSameLines(fileOf(twoTanks()), expectedFile("savecode_two_tanks.txt"));
    expectSameLines(fileOf(threeTanks()), expectedFile("savecode_three_tanks.txt"));
}

TEST(SimulationFile, WindowsBytesAndLineEnds)
{
    const QByteArray file = fileOf(oneTank());
    EXPECT_TRUE(file.startsWith("FENDRA MODEL\r\nVersion 2.11, June 2024\r\n\r\n"));
    EXPECT_TRUE(file.endsWith("Volatilization, 0 \r\n"));
    EXPECT_EQ(file.count("\n"), file.count("\r\n"));
    EXPECT_TRUE(file.contains("Data Temperature, 25 ,\xB0"
                              "C,"));
    EXPECT_TRUE(file.contains("Area, 250 ,m\xB2\r\n"));
    EXPECT_TRUE(file.contains("Volume, 1000 ,m\xB3\r\n"));
    EXPECT_FALSE(file.contains("\xC2")); // no UTF-8 lead bytes
}

// The program's own version texts, made from the build's version and release date, give the
// header "Version 2.11, June 2024": the version, a comma and the month of the release.
TEST(SimulationFile, HeaderNamesTheReleaseOfTheProgram)
{
    SimulationState s = oneTank();
    modGeneral::SetVersionTexts(s.General);
    EXPECT_EQ(lineStarting(fileOf(s), "Version"),
              QByteArray("Version " FENDRA_VERSION ", " FENDRA_RELEASE_MONTH));
}

TEST(SimulationFile, UnitSignsDefaultWhenUnset)
{
    SimulationState s = oneTank();
    s.General.DegreeSign.clear();
    s.General.SquaredSign.clear();
    s.General.CubedSign.clear();
    EXPECT_EQ(fileOf(s), fileOf(oneTank()));
}

TEST(SimulationFile, UsersTextIsQuotedOnlyWhenItWouldSpill)
{
    const struct {
        std::string text;
        QByteArray cell;
    } cases[] = {
        {"Plain text", "Plain text"},
        {"", ""},
        {"semi;colon 'single'", "semi;colon 'single'"},
        {"A, B", "\"A, B\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"line\nfeed", "\"line\nfeed\""},
        {"caf\u00E9 \u20AC", "caf\xE9 \x80"},
    };
    for (const auto& c : cases) {
        SimulationState s = oneTank();
        s.General.SimID = c.text;
        s.General.Comments = c.text;
        s.Chemical.Name = c.text;
        s.Plant.Name = c.text;
        const QByteArray file = fileOf(s);
        for (const QByteArray& label :
             {QByteArray("Simulation ID:,"), QByteArray("Addition Comments/Description:,"),
              QByteArray("CHEMICAL NAME::,"), QByteArray("TREATMENT PLANT NAME:,")}) {
            EXPECT_TRUE(file.contains("\r\n" + label + c.cell + "\r\n"))
                << label.toStdString() << c.text;
        }
    }
}

// A cell after each name says when the entry computed is not its stored row; an entry equal to
// its row, or one not compared, has none.
TEST(SimulationFile, NamesSayWhenTheEntryIsNotItsStoredRow)
{
    using modSimDocument::StoredState;
    const struct {
        StoredState state;
        QByteArray after;
    } cases[] = {{StoredState::SameAsStored, ""},
                 {StoredState::NotCompared, ""},
                 {StoredState::DiffersFromStored, ",differs from the stored entry"},
                 {StoredState::NotInDatabase, ",not in the database"}};
    for (const auto& c : cases) {
        const QByteArray chemical = modSaveCode::SimulationFileBytes(
            oneTank(), QStringLiteral("3/4/2024"), modSaveCode::FileEncoding::Windows1252,
            {{}, c.state, StoredState::SameAsStored});
        EXPECT_TRUE(chemical.contains("\r\nCHEMICAL NAME::,Toluene" + c.after + "\r\n"))
            << c.after.toStdString();
        EXPECT_TRUE(chemical.contains("\r\nTREATMENT PLANT NAME:,Plant A\r\n"));
        const QByteArray plant = modSaveCode::SimulationFileBytes(
            oneTank(), QStringLiteral("3/4/2024"), modSaveCode::FileEncoding::Windows1252,
            {{}, StoredState::NotCompared, c.state});
        EXPECT_TRUE(plant.contains("\r\nTREATMENT PLANT NAME:,Plant A" + c.after + "\r\n"))
            << c.after.toStdString();
    }
}

TEST(SimulationFile, BubbleLineShapes)
{
    SimulationState one = oneTank();
    one.Plant.Tanks[0].UseAeration = VbTrue;
    one.Plant.Tanks[0].DVolatilizationBubbles = 1.5f;
    const QByteArray file = fileOf(one);
    EXPECT_TRUE(file.endsWith("Volatilization, 0 \r\n\r\nBubble Volat'n, 1.5 \r\n"));

    SimulationState firstAerated = twoTanks();
    firstAerated.Plant.Tanks[0].UseAeration = VbTrue;
    firstAerated.Plant.Tanks[1].UseAeration = VbFalse;
    EXPECT_EQ(lineStarting(fileOf(firstAerated), "Bubble"), "Bubble Volat'n, 7 ,-,");

    SimulationState both = twoTanks();
    both.Plant.Tanks[0].UseAeration = VbTrue;
    EXPECT_EQ(lineStarting(fileOf(both), "Bubble"), "Bubble Volat'n, 7 , .75 ,");
    EXPECT_EQ(lineStarting(fileOf(both), "MLSS"),
              "MLSS Concentration in Aeration Vessels,Tank 1,0,Tank 2,2500,g/m\xB3");
}

TEST(SaveSimulation, WritesTheFileAndReplacesAnOldOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Run 1.csv"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
    }
    SimulationState s = oneTank();
    s.General.SimDate = std::chrono::year(2024) / 3 / 4;
    const QResult<> result = modSaveCode::SaveSimulation(path, s);
    ASSERT_TRUE(result.ok()) << result.message().toStdString();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_EQ(bytes, fileOf(s, qPrintable(modSaveCode::ShortDateText(s.General))));
    EXPECT_FALSE(modSaveCode::ShortDateText(s.General).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Run 1.csv")});
}

TEST(SaveSimulation, FailureLeavesNoFileAndSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder that does not exist, and a target that is a folder itself.
    const QString missing = dir.filePath(QStringLiteral("no such folder/out.csv"));
    const QString folder = dir.filePath(QStringLiteral("taken.csv"));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString& path : {missing, folder}) {
        const QResult<> result = modSaveCode::SaveSimulation(path, oneTank());
        EXPECT_FALSE(result.ok()) << path.toStdString();
        EXPECT_TRUE(result.message().contains(path)) << result.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});

    // A disk that fills while the file is written: the old file stays byte for byte.
    const QString old = dir.filePath(QStringLiteral("old.csv"));
    ASSERT_TRUE(filefaults::writeBytes(old, QByteArrayLiteral("old,content\r\n")));
    QResult<> result;
    {
        filefaults::FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        result = modSaveCode::SaveSimulation(old, threeTanks());
    }
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.message().contains(QStringLiteral("File too large")))
        << result.message().toStdString();
    EXPECT_EQ(filefaults::bytesOf(old), QByteArrayLiteral("old,content\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("old.csv")});
}

// The plant's conditions add a block after every other line, and only when the computation took
// them: the optional inputs as used, each given or its default, and what they gave.
TEST(SimulationFile, ConditionsFollowTheOtherLinesOnlyWhenTaken)
{
    SimulationState s = oneTank();
    ASSERT_EQ(s.Chemical.Type, 1);
    const QByteArray plain = fileOf(s);
    EXPECT_FALSE(plain.contains("PLANT CONDITIONS"));
    s.Chemical.Dissociation = DissociationAcid;
    s.Chemical.pKa = 4.15f;
    s.Chemical.NeutralFraction = 0.25f;
    s.Chemical.DistributionRatio = 12.5f;
    s.Chemical.HalfLifePlant_h = {1, 2, 3, 4, 1e11f};
    s.Plant.pH = 7.5f;
    const QByteArray file = fileOf(s);
    ASSERT_TRUE(file.startsWith(plain));
    const QByteArray block = file.mid(plain.size());
    EXPECT_TRUE(block.startsWith("\r\nPLANT CONDITIONS\r\n")) << block.constData();
    const struct {
        const char* start;
        const char* line;
    } lines[] = {
        {"Dissociation,", "Dissociation,acid,,given"},
        {"pKa,", "pKa, 4.15 ,,given"},
        {"IonLogDrop,", "IonLogDrop, 3.5 ,log units,default"},
        {"HenryEnthalpy", "HenryEnthalpy_kJmol, 40 ,kJ/mol,default"},
        {"pH,", "pH, 7.5 ,,given"},
        {"Biodegradation Theta,", "Biodegradation Theta, 1.07 ,per \xB0"
                                  "C,default"},
        {"Neutral fraction,", "Neutral fraction, .25 "},
        {"Distribution ratio D,", "Distribution ratio D, 12.5 "},
        {"Half-life at the plant", "Half-life at the plant (hours), 1 , 2 , 3 , 4 , 1E+11 "},
        {"SludgeKd", "(missing)"},
    };
    for (const auto& l : lines)
        EXPECT_EQ(lineStarting(block, l.start), QByteArray(l.line)) << l.start;
}
