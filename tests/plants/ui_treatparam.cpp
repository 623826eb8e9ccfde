// SPDX-License-Identifier: GPL-3.0-or-later
#include "plants/frmTreatParam.h"

#include "core/NumberText.h"
#include "tests/support/ui_results_simulation.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace ViewTest;

namespace {

QString fmt(float v)
{
    return NumberText::FormatForDisplay(v);
}

QStringList column(const QWidget& window, const QString& grid, int col, int fromRow, int toRow)
{
    QStringList texts;
    for (int r = fromRow; r <= toRow; ++r)
        texts << cell(window, grid, r, col);
    return texts;
}

} // namespace

TEST(TreatParam, GridsHaveOneColumnPerTankAndAUnitColumn)
{
    struct Case {
        PlantRecord plant;
        int tanks;
    };
    const Case cases[] = {{onePrimaryTank(), 1}, {twoLagoons(), 2}, {activatedSludge(), 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plant.Name);
        Simulation sim(typeOneChemical(), c.plant);
        frmTreatParam window(sim.context);
        const int n = c.tanks;
        EXPECT_EQ(window.findChild<QTableWidget*>("grdTanks")->columnCount(), n + 2);
        EXPECT_EQ(window.findChild<QTableWidget*>("grdRetTimes")->columnCount(), n + 2);
        EXPECT_EQ(window.findChild<QTableWidget*>("grdFractInfluent")->columnCount(), n + 1);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(window.findChild<QTableWidget*>(QStringLiteral("grdStreams(%1)").arg(k))
                          ->columnCount(),
                      n + 1);
        EXPECT_EQ(cell(window, "grdTanks", 0, n), QStringLiteral("Tank %1").arg(n));
        EXPECT_EQ(cell(window, "grdTanks", 2, n + 1), QStringLiteral("   m\u00B2"));
        EXPECT_EQ(cell(window, "grdTanks", 5, n + 1), QStringLiteral("   m\u00B3/h"));
        // The density stands in the first tank column, its unit in the column after it.
        EXPECT_EQ(cell(window, "grdTanks", 9, 1), QStringLiteral("1000"));
        EXPECT_EQ(cell(window, "grdTanks", 9, 2), QStringLiteral("   kg/m\u00B3"));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(
                !window.findChild<QLabel*>(QStringLiteral("lblMLSSTank(%1)").arg(i))->isHidden(),
                i < n);
        expectNoNonFiniteText(window);
    }
}

TEST(TreatParam, OneTankPlantValues)
{
    PlantRecord plant = onePrimaryTank();
    plant.Tanks[0].BiosolidsFraction = 0.05f;
    Simulation sim(typeOneChemical(), plant);
    frmTreatParam window(sim.context);
    EXPECT_EQ(label(window, "lblSysNameValue"), QStringLiteral("One tank"));
    EXPECT_EQ(label(window, "lblInfluentFlowValue"), QStringLiteral("100"));
    // 100 m3/h at 100 g/m3.
    EXPECT_EQ(label(window, "lblInfluentVSSFlowValue"), QStringLiteral("10000"));
    EXPECT_EQ(cell(window, "grdTanks", 1, 1), QStringLiteral("Primary"));
    EXPECT_EQ(cell(window, "grdTanks", 2, 1), QStringLiteral("100"));    // area
    EXPECT_EQ(cell(window, "grdTanks", 3, 1), QStringLiteral("4.00"));   // depth
    EXPECT_EQ(cell(window, "grdTanks", 6, 1), QStringLiteral("0.0500")); // biosolids fraction
    // 400 m3 of which 5 % biosolids.
    EXPECT_EQ(cell(window, "grdTanks", 7, 1), QStringLiteral("20.0"));
    EXPECT_EQ(cell(window, "grdTanks", 4, 1), QStringLiteral("380"));
    // No recycle: zero fraction and zero recycled water.
    EXPECT_EQ(cell(window, "grdFractInfluent", 0, 0), QStringLiteral("Recycle"));
    EXPECT_EQ(cell(window, "grdFractInfluent", 0, 1), QStringLiteral("0"));
    EXPECT_EQ(cell(window, "grdStreams(0)", 5, 0), QStringLiteral("Recycle"));
    EXPECT_EQ(cell(window, "grdStreams(0)", 5, 1), QStringLiteral("0"));
    EXPECT_EQ(cell(window, "grdStreams(0)", 2, 1), QStringLiteral("100"));
}

TEST(TreatParam, MlssAndAeratedGroupFollowAeration)
{
    {
        Simulation sim(typeOneChemical(), activatedSludge());
        frmTreatParam window(sim.context);
        EXPECT_EQ(label(window, "lblMLSSValue(0)"), QStringLiteral("n/a"));
        EXPECT_EQ(label(window, "lblMLSSValue(1)"), QStringLiteral("2500"));
        EXPECT_EQ(label(window, "lblMLSSValue(2)"), QStringLiteral("n/a"));
        const PlantRecord& p = sim.state.Plant;
        EXPECT_EQ(cell(window, "grdRetTimes", 6, 1), fmt(p.AeratedBiosolidsVolume));
        EXPECT_EQ(cell(window, "grdRetTimes", 7, 1), fmt(p.AeratedBiosolidsRemoval));
        EXPECT_EQ(cell(window, "grdRetTimes", 8, 1), fmt(p.AeratedRetentionTime_h));
        EXPECT_EQ(window.findChild<QGroupBox*>("fraMLSS")->title(),
                  QStringLiteral("MLSS Concentration in Aeration Vessels  g/m\u00B3"));
    }
    {
        Simulation sim(typeOneChemical(), twoLagoons());
        frmTreatParam window(sim.context);
        EXPECT_EQ(label(window, "lblMLSSValue(0)"), QStringLiteral("n/a"));
        EXPECT_EQ(label(window, "lblMLSSValue(1)"), QStringLiteral("n/a"));
        const QStringList notApplicable = {"n/a", "n/a", "n/a"};
        EXPECT_EQ(column(window, "grdRetTimes", 1, 6, 8), notApplicable);
        window.findChild<QRadioButton*>("optTimeUnits(1)")->click();
        EXPECT_EQ(column(window, "grdRetTimes", 1, 6, 8), notApplicable);
        EXPECT_EQ(cell(window, "grdRetTimes", 8, 2), QStringLiteral("    days"));
    }
}

TEST(TreatParam, RetentionTimesInHoursAndDays)
{
    Simulation sim(typeOneChemical(), activatedSludge());
    const PlantRecord& p = sim.state.Plant;
    frmTreatParam window(sim.context);
    const QString grid = QStringLiteral("grdRetTimes");
    QStringList opened;
    for (int c = 0; c <= 4; ++c)
        opened << column(window, grid, c, 0, 9);
    EXPECT_EQ(cell(window, grid, 2, 4), QStringLiteral("   hours"));
    EXPECT_EQ(cell(window, grid, 8, 2), QStringLiteral("    hours"));

    window.findChild<QRadioButton*>("optTimeUnits(1)")->click();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cell(window, grid, 2, i + 1), fmt(p.Tanks[i].HydraulicRetentionTime_d));
        EXPECT_EQ(cell(window, grid, 3, i + 1), fmt(p.Tanks[i].BiosolidsRetentionTime_d));
    }
    EXPECT_EQ(cell(window, grid, 2, 4), QStringLiteral("   days"));
    EXPECT_EQ(cell(window, grid, 3, 4), QStringLiteral("   days"));
    EXPECT_EQ(cell(window, grid, 8, 1), fmt(p.AeratedRetentionTime_d));
    EXPECT_EQ(cell(window, grid, 2, 0), QStringLiteral("Hydraulic Retention Time"));

    window.findChild<QRadioButton*>("optTimeUnits(0)")->click();
    QStringList back;
    for (int c = 0; c <= 4; ++c)
        back << column(window, grid, c, 0, 9);
    EXPECT_EQ(back, opened);
    // The primary tank wastes 0.5 % of the influent, the settler recycles half of it.
    EXPECT_EQ(cell(window, "grdFractInfluent", 1, 1), QStringLiteral("5.00E-03"));
    EXPECT_EQ(cell(window, "grdFractInfluent", 0, 3), QStringLiteral("0.500"));
}

TEST(TreatParam, OkHandsTheFocusToResultsAndHelpOpensTopic41)
{
    Simulation sim(typeOneChemical(), onePrimaryTank());
    QWidget mainWindow;
    auto* next = new QPushButton(QStringLiteral("Results"), &mainWindow);
    next->setObjectName(QStringLiteral("cmdResults"));
    frmTreatParam window(sim.context, &mainWindow);
    window.findChild<QPushButton*>("cmdHelp")->click();
    EXPECT_EQ(sim.state.General.HelpTopic, 41);
    EXPECT_EQ(sim.helpCallerTitle, window.findChild<QLabel*>("lblTitle"));
    window.findChild<QPushButton*>("cmdOK")->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(mainWindow.focusWidget(), next);
}
