// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/frmResults.h"

#include "core/NumberText.h"
#include "shell/GridBuilders.h"
#include "shell/UiBuilders.h"
#include "tests/support/ui_results_simulation.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include <cmath>
#include <limits>

using namespace ViewTest;

namespace {

QString fmt(float v)
{
    return NumberText::FormatForDisplay(v);
}

void choose(frmResults& window, const QString& option)
{
    auto* button = window.findChild<QRadioButton*>(option);
    ASSERT_NE(button, nullptr) << option.toStdString();
    button->click();
}

const QStringList AllGrids = {QStringLiteral("grdMassBalance"), QStringLiteral("grdTanks"),
                              QStringLiteral("grdStreams(0)"),  QStringLiteral("grdStreams(1)"),
                              QStringLiteral("grdStreams(2)"),  QStringLiteral("grdStreams(3)")};

} // namespace

TEST(Results, EveryGridHasOneColumnPerTankInUse)
{
    struct Case {
        PlantRecord plant;
        int tanks;
        QStringList typeNames;
    };
    const Case cases[] = {
        {onePrimaryTank(), 1, {QStringLiteral("Primary")}},
        {twoLagoons(), 2, {QStringLiteral("Lagoon - F"), QStringLiteral("Lagoon - F")}},
        {activatedSludge(),
         3,
         {QStringLiteral("Primary"), QStringLiteral("Aeration"), QStringLiteral("Settling")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plant.Name);
        Simulation sim(typeOneChemical(), c.plant);
        frmResults window(sim.context);
        for (const QString& name : AllGrids) {
            SCOPED_TRACE(name.toStdString());
            const auto* grid = window.findChild<QTableWidget*>(name);
            ASSERT_NE(grid, nullptr);
            // The tanks grid carries one more column for the unit texts.
            const int extra = name == QStringLiteral("grdTanks") ? 2 : 1;
            EXPECT_EQ(grid->columnCount(), c.tanks + extra);
            for (int i = 0; i < c.tanks; ++i) {
                EXPECT_EQ(cell(window, name, 0, i + 1), QStringLiteral("Tank %1").arg(i + 1));
                EXPECT_EQ(cell(window, name, 1, i + 1), c.typeNames[i]);
            }
        }
        const int rows[] = {6, 8, 7, 9, 7, 11};
        for (int k = 0; k < AllGrids.size(); ++k)
            EXPECT_EQ(window.findChild<QTableWidget*>(AllGrids[k])->rowCount(), rows[k]);
        EXPECT_EQ(label(window, QStringLiteral("lblSysNameValue")), Ui::qs(c.plant.Name));
        EXPECT_EQ(label(window, QStringLiteral("lblChemNameValue")),
                  QStringLiteral("Naphthalene-like"));
    }
}

TEST(Results, WordingAndUnitsFollowTheChemicalType)
{
    struct Case {
        ChemicalRecord chem;
        QString tankRow, tankUnit, zUnit, dUnit;
    };
    const Case cases[] = {
        {typeOneChemical(), "Fugacity", "Pa", "mol / m\u00B3Pa", "mol / Pa h"},
        {typeTwoChemical(), "Aquivalence", "mol/m\u00B3", "unitless", "m\u00B3/h"},
        {typeThreeReadyTest(), "Fugacity", "Pa", "mol / m\u00B3Pa", "mol / Pa h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chem.Type);
        Simulation sim(c.chem, activatedSludge());
        frmResults window(sim.context);
        EXPECT_EQ(cell(window, "grdTanks", 2, 0), c.tankRow);
        EXPECT_EQ(cell(window, "grdTanks", 2, 4), c.tankUnit);
        EXPECT_EQ(label(window, "lblStreamUnits(0)"), c.zUnit);
        EXPECT_EQ(label(window, "lblStreamUnits(3)"), c.dUnit);
        // Row 2 does not depend on the unit option.
        choose(window, "optTanksUnits(1)");
        EXPECT_EQ(cell(window, "grdTanks", 2, 0), c.tankRow);
        EXPECT_EQ(cell(window, "grdTanks", 2, 2), fmt(sim.state.Plant.Tanks[1].Fugacity));
    }
}

TEST(Results, MassBalanceUnitsSelectTheStoredFieldsOfTanksAndTotals)
{
    Simulation sim(typeOneChemical(), activatedSludge());
    const PlantRecord& p = sim.state.Plant;
    const MassBalanceTotals& t = sim.state.Totals;
    frmResults window(sim.context);
    const QString initial = cell(window, "grdMassBalance", 3, 1);

    struct Case {
        int option;
        float influent, effluent, removed;
        float TankRecord::*sludge;
        float TankRecord::*losses;
    };
    const Case cases[] = {
        {1, t.Influent_molh, t.Effluent_molh, p.TotalLosses_molh, &TankRecord::RemoveFlux_molh,
         &TankRecord::Losses_molh},
        {2, t.Influent_pct, t.Effluent_pct, p.TotalLosses_pct, &TankRecord::SludgeRemoval_pct,
         &TankRecord::Losses_pct},
        {0, t.Influent_gh, t.Effluent_gh, p.TotalLosses_gh, &TankRecord::RemoveFlux_gh,
         &TankRecord::Losses_gh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        choose(window, QStringLiteral("optMassBalanceUnits(%1)").arg(c.option));
        EXPECT_EQ(label(window, "lblMassBalanceInfluentValue"), fmt(c.influent));
        EXPECT_EQ(label(window, "lblMassBalanceEffluentValue"), fmt(c.effluent));
        EXPECT_EQ(label(window, "lblMassBalanceTotalValue"), fmt(c.removed));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(cell(window, "grdMassBalance", 3, i + 1), fmt(p.Tanks[i].*c.sludge));
            EXPECT_EQ(cell(window, "grdMassBalance", 5, i + 1), fmt(p.Tanks[i].*c.losses));
        }
    }
    EXPECT_EQ(cell(window, "grdMassBalance", 3, 1), initial);
    // The influent is the whole load.
    choose(window, "optMassBalanceUnits(2)");
    EXPECT_EQ(label(window, "lblMassBalanceInfluentValue"), QStringLiteral("100"));
}

TEST(Results, OverallMassBalanceCloses)
{
    Simulation sim(typeOneChemical(), activatedSludge(), 2.5f);
    frmResults window(sim.context);
    const double influent = label(window, "lblMassBalanceInfluentValue").toDouble();
    const double effluent = label(window, "lblMassBalanceEffluentValue").toDouble();
    const double removed = label(window, "lblMassBalanceTotalValue").toDouble();
    // 1000 m3/h at 2.5 g/m3.
    EXPECT_NEAR(influent, 2500, 0.5);
    // Each shown value is rounded to at most half a unit of its last place.
    EXPECT_NEAR(effluent + removed, influent, 0.01 * influent);
}

TEST(Results, UnitSwitchesShowOtherStoredFieldsAndSwitchBackExactly)
{
    Simulation sim(typeOneChemical(), activatedSludge());
    const PlantRecord& p = sim.state.Plant;
    frmResults window(sim.context);

    struct Case {
        const char* grid;
        const char* option;
        int row;
        float TankRecord::*first;
        float TankRecord::*second;
        const char* unitFirst;
        const char* unitSecond;
    };
    const Case cases[] = {
        {"grdTanks", "optTanksUnits", 4, &TankRecord::ConcWater_gm3, &TankRecord::ConcWater_molm3,
         "g/m\u00B3", "mol/m\u00B3"},
        {"grdTanks", "optTanksUnits", 7, &TankRecord::Amount_g, &TankRecord::Amount_mol, "g",
         "mol"},
        {"grdStreams(1)", "optStreamsFlowUnits", 4, &TankRecord::OutflowFlux_gh,
         &TankRecord::OutflowFlux_molh, nullptr, nullptr},
        {"grdStreams(1)", "optStreamsFlowUnits", 8, &TankRecord::Volatilization_gh,
         &TankRecord::Volatilization_molh, nullptr, nullptr},
        {"grdStreams(2)", "optStreamsConcUnits", 5, &TankRecord::RecycleConc_gm3,
         &TankRecord::RecycleConc_molm3, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + " row " + std::to_string(c.row));
        QStringList before;
        for (int i = 0; i < 3; ++i) {
            before << cell(window, c.grid, c.row, i + 1);
            EXPECT_EQ(before.last(), fmt(p.Tanks[i].*c.first));
        }
        choose(window, QStringLiteral("%1(1)").arg(c.option));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cell(window, c.grid, c.row, i + 1), fmt(p.Tanks[i].*c.second));
        if (c.unitSecond != nullptr) {
            EXPECT_EQ(cell(window, c.grid, c.row, 4), QString::fromUtf8(c.unitSecond));
        }
        choose(window, QStringLiteral("%1(0)").arg(c.option));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(cell(window, c.grid, c.row, i + 1), before[i]);
        if (c.unitFirst != nullptr) {
            EXPECT_EQ(cell(window, c.grid, c.row, 4), QString::fromUtf8(c.unitFirst));
        }
    }
    // An index outside a group's options changes nothing.
    const QString shown = cell(window, "grdStreams(1)", 2, 1);
    window.selectStreamsFlowUnits(2);
    window.selectMassBalanceUnits(-1);
    EXPECT_EQ(cell(window, "grdStreams(1)", 2, 1), shown);
}

TEST(Results, BubbleVolatilizationRowOnlyWithAnAeratedTank)
{
    {
        Simulation sim(typeOneChemical(), twoLagoons());
        frmResults window(sim.context);
        EXPECT_EQ(cell(window, "grdStreams(3)", 8, 0), QStringLiteral("Volatilization"));
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(cell(window, "grdStreams(3)", 10, c), QString());
    }
    {
        Simulation sim(typeOneChemical(), activatedSludge());
        frmResults window(sim.context);
        EXPECT_EQ(cell(window, "grdStreams(3)", 10, 0), QStringLiteral("Bubble Volat'n"));
        EXPECT_EQ(cell(window, "grdStreams(3)", 10, 1), QStringLiteral("-"));
        EXPECT_EQ(cell(window, "grdStreams(3)", 10, 2),
                  fmt(sim.state.Plant.Tanks[1].DVolatilizationBubbles));
        EXPECT_EQ(cell(window, "grdStreams(3)", 10, 3), QStringLiteral("-"));
        EXPECT_GT(sim.state.Plant.Tanks[1].DVolatilizationBubbles, 0.0f);
    }
    {
        // An aerated slot beyond the tanks in use does not count.
        PlantRecord plant = onePrimaryTank();
        plant.Tanks[1].UseAeration = VbTrue;
        Simulation sim(typeOneChemical(), plant);
        frmResults window(sim.context);
        EXPECT_EQ(cell(window, "grdStreams(3)", 10, 0), QString());
    }
}

TEST(Results, NoCellShowsANonFiniteNumber)
{
    Simulation sim(typeTwoChemical(), activatedSludge());
    {
        frmResults window(sim.context);
        expectNoNonFiniteText(window);
    }
    // Values no display band holds show as empty cells.
    sim.state.Plant.Tanks[0].ZInflow = std::numeric_limits<float>::quiet_NaN();
    sim.state.Plant.Tanks[1].DInflow = std::numeric_limits<float>::infinity();
    sim.state.Totals.Effluent_gh = -std::numeric_limits<float>::infinity();
    frmResults window(sim.context);
    expectNoNonFiniteText(window);
    EXPECT_EQ(cell(window, "grdStreams(0)", 2, 1), QString());
    EXPECT_EQ(cell(window, "grdStreams(3)", 2, 2), QString());
    EXPECT_EQ(label(window, "lblMassBalanceEffluentValue"), QString());
}

TEST(Results, OpensOnFirstPageAndFirstOptionsEveryTime)
{
    Simulation sim(typeOneChemical(), activatedSludge());
    {
        frmResults window(sim.context);
        choose(window, "optMassBalanceUnits(2)");
        choose(window, "optTanksUnits(1)");
        window.findChild<QTabWidget*>("sstResults")->setCurrentIndex(3);
    }
    frmResults window(sim.context);
    EXPECT_EQ(window.findChild<QTabWidget*>("sstResults")->currentIndex(), 0);
    for (const char* name : {"optMassBalanceUnits(0)", "optTanksUnits(0)", "optStreamsFlowUnits(0)",
                             "optStreamsConcUnits(0)"})
        EXPECT_TRUE(window.findChild<QRadioButton*>(name)->isChecked()) << name;
    EXPECT_EQ(window.findChild<QTabWidget*>("sstResults")->tabText(0),
              QStringLiteral("  Chemical   Mass Balance"));
}

TEST(Results, OkHandsTheFocusToDiagramsAndHelpOpensTopic42)
{
    Simulation sim(typeOneChemical(), onePrimaryTank());
    QWidget mainWindow;
    auto* diagrams = new QPushButton(QStringLiteral("Diagrams"), &mainWindow);
    diagrams->setObjectName(QStringLiteral("cmdDiagrams"));
    frmResults window(sim.context, &mainWindow);
    window.findChild<QPushButton*>("cmdHelp")->click();
    EXPECT_EQ(sim.state.General.HelpTopic, 42);
    EXPECT_EQ(sim.helpCalls, 1);
    EXPECT_EQ(sim.helpCallerTitle, window.findChild<QLabel*>("lblTitle"));
    window.findChild<QPushButton*>("cmdOK")->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(mainWindow.focusWidget(), diagrams);
}

// The results name the plant's conditions when the computation took them, with the defaults it
// assumed, and the checks carry the warnings of the chemical at them.
TEST(Results, NameThePlantsConditionsAndTheirWarnings)
{
    {
        Simulation plain(typeOneChemical(), activatedSludge());
        frmResults window(plain.context);
        EXPECT_EQ(window.findChild<QLabel*>("lblConditions"), nullptr);
        EXPECT_FALSE(label(window, "lblChecks").contains(QStringLiteral("base")));
    }
    ChemicalRecord base = typeOneChemical();
    base.Dissociation = DissociationBase;
    base.pKa = 9;
    Simulation sim(base, activatedSludge());
    frmResults window(sim.context);
    EXPECT_EQ(label(window, "lblConditions"),
              QStringLiteral("Conditions: Water temperature: 25 \u00B0C, the data temperature (the "
                             "plant gives none); pH: 7, assumed (the plant gives none); neutral "
                             "fraction 0.0099"));
    EXPECT_TRUE(label(window, "lblChecks")
                    .startsWith(QStringLiteral("Checks: The chemical is a base and its sorption is "
                                               "estimated from D: cation exchange")));
}

// The grids show rounded numbers; Copy gives each value's shortest text that reads back to it.
TEST(Results, CopyGivesTheWholeValuesOfTheTanks)
{
    Simulation sim(typeOneChemical(), activatedSludge());
    frmResults window(sim.context);
    const auto* grid = window.findChild<QTableWidget*>(QStringLiteral("grdTanks"));
    ASSERT_NE(grid, nullptr);
    const QStringList lines = Grids::copyText(grid, true).split(QLatin1Char('\n'));
    int numbers = 0;
    for (const QString& line : lines) {
        for (const QString& cell : line.split(QLatin1Char('\t'))) {
            bool ok = false;
            const float value = cell.toFloat(&ok);
            if (!ok)
                continue;
            ++numbers;
            EXPECT_EQ(cell, NumberText::EntryForm(value)) << line.toStdString();
        }
    }
    EXPECT_GT(numbers, 0);
    const float water = sim.state.Plant.Tanks[0].ConcWater_gm3;
    EXPECT_TRUE(lines.join(QLatin1Char('\t'))
                    .split(QLatin1Char('\t'))
                    .contains(NumberText::EntryForm(water)))
        << NumberText::EntryForm(water).toStdString();
}

TEST(Results, CopyAllOfTheRemovalGridAddsTheOverallMassBalanceAndTheChecks)
{
    Simulation sim(typeOneChemical(), activatedSludge(), 2.5f);
    frmResults window(sim.context);
    auto* grid = window.findChild<QTableWidget*>(QStringLiteral("grdMassBalance"));
    ASSERT_NE(grid, nullptr);
    auto* all = grid->findChild<QAction*>(QStringLiteral("actCopyAll"));
    ASSERT_NE(all, nullptr);
    all->trigger();
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith(Grids::copyText(grid, true))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Overall Mass Balance\nInfluent\t") +
                              NumberText::EntryForm(sim.state.Totals.Influent_gh) +
                              QStringLiteral("\nEffluent\t")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nChecks: "))) << text.toStdString();
}
