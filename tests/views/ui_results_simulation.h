#pragma once
// A computed simulation for the tests of the read-only views: a state, a message service and a
// window context whose help opener records the topic, with chemicals and plants that the fate
// model has run on.

#include "AppContext.h"
#include "MessageService.h"
#include "SimulationState.h"
#include "modFendraCalcs.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QWidget>

#include <gtest/gtest.h>

namespace ViewTest {

inline ChemicalRecord typeOneChemical()
{
    ChemicalRecord c;
    c.Name = "Naphthalene-like";
    c.Type = 1;
    c.MolarMass = 128.2f;
    c.DataTemperature_C = 25;
    c.WaterSolubility_g = 31.0f;
    c.VapourPressure = 10.4f;
    c.logKow = 3.3f;
    c.HalfLife_h = {48, 8, 8, 200, 1e11f};
    c.ReadyTestValue = -1;
    return c;
}

inline ChemicalRecord typeTwoChemical()
{
    ChemicalRecord c;
    c.Name = "Type two";
    c.Type = 2;
    c.MolarMass = 100;
    c.DataTemperature_C = 25;
    c.Kaw = 0.01f;
    c.Ksw = 500;
    c.HalfLife_h = {10, 10, 10, 10, 10};
    c.ReadyTestValue = -1;
    return c;
}

inline ChemicalRecord typeThreeReadyTest()
{
    ChemicalRecord c;
    c.Name = "Type three";
    c.Type = 3;
    c.MolarMass = 200;
    c.DataTemperature_C = 20;
    c.Kwa = 50;
    c.Ksa = 1e5f;
    c.UseReadyTest = VbTrue;
    c.ReadyTestValue = 85;
    return c;
}

inline TankRecord tank(TankType type, float area, float depth, float fraction, float outflowVss)
{
    TankRecord k;
    k.Type = type;
    k.Area = area;
    k.Depth = depth;
    k.BiosolidsFraction = fraction;
    k.OutflowVSSConc = outflowVss;
    return k;
}

// One primary clarifier: 100 m2 by 4 m, 1 % biosolids, no recycle.
inline PlantRecord onePrimaryTank()
{
    PlantRecord p;
    p.Name = "One tank";
    p.NumberOfTanks = 1;
    p.InfluentFlow = 100;
    p.InfluentVSSConc = 100;
    p.MTCLiquid = 0.1f;
    p.MTCGas = 10;
    p.Tanks[0] = tank(TankPrimary, 100, 4, 0.01f, 50);
    return p;
}

// Primary clarifier, aeration vessel (tank 2, MLSS 2500 g/m3), secondary settler recycling
// half the influent flow to the vessel and wasting 1 %.
inline PlantRecord activatedSludge()
{
    PlantRecord p;
    p.Name = "Activated sludge";
    p.NumberOfTanks = 3;
    p.InfluentFlow = 1000;
    p.InfluentVSSConc = 150;
    p.MTCLiquid = 0.07f;
    p.MTCGas = 5;
    p.Tanks[0] = tank(TankPrimary, 400, 3, 0.005f, 90);
    p.Tanks[0].UseRemove = VbTrue;
    p.Tanks[0].RemoveFlow = 0.005f;
    p.Tanks[0].SludgeConc = 20000;
    p.Tanks[1] = tank(TankAeration, 1000, 4, 0.002f, 2500);
    p.Tanks[1].UseAeration = VbTrue;
    p.Tanks[1].AerationRate = 30000;
    p.Tanks[2] = tank(TankSettling, 600, 3.5f, 0.002f, 15);
    p.Tanks[2].UseRecycle = VbTrue;
    p.Tanks[2].RecycleFlow = 0.5f;
    p.Tanks[2].UseRemove = VbTrue;
    p.Tanks[2].RemoveFlow = 0.01f;
    p.Tanks[2].SludgeConc = 8000;
    return p;
}

// Two facultative lagoons in series, neither aerated.
inline PlantRecord twoLagoons()
{
    PlantRecord p;
    p.Name = "Two lagoons";
    p.NumberOfTanks = 2;
    p.InfluentFlow = 50;
    p.InfluentVSSConc = 80;
    p.MTCLiquid = 0.05f;
    p.MTCGas = 3;
    p.Tanks[0] = tank(TankLagoonFacultative, 5000, 2, 0.01f, 60);
    p.Tanks[1] = tank(TankLagoonFacultative, 5000, 2, 0.01f, 40);
    return p;
}

// The state of one run and the context windows are given; help calls are recorded.
struct Simulation {
    SimulationState state;
    MessageService messages{state.General};
    AppContext context{state, messages, QStringLiteral(FENDRA_APP_DIR), {}};
    int helpCalls = 0;
    QLabel* helpCallerTitle = nullptr;

    Simulation(ChemicalRecord chem, PlantRecord plant, float inflow = 1)
    {
        state.General.DegreeSign = "\u00B0";
        state.General.SquaredSign = "\u00B2";
        state.General.CubedSign = "\u00B3";
        state.Chemical = std::move(chem);
        state.Plant = std::move(plant);
        state.Totals.InflowChemConc_gm3 = inflow;
        const modFendraCalcs::ComputeResult result = modFendraCalcs::ComputeSimulation(
            state.Chemical, state.Plant, state.Totals, state.General.ReadyTestHalfLives);
        EXPECT_TRUE(result.Finished) << result.Message;
        context.openHelp = [this](QWidget*, QLabel* title) {
            ++helpCalls;
            helpCallerTitle = title;
        };
    }
};

inline QString cell(const QWidget& window, const QString& grid, int row, int column)
{
    const auto* g = window.findChild<QTableWidget*>(grid);
    if (g == nullptr) {
        ADD_FAILURE() << "no grid " << grid.toStdString();
        return {};
    }
    const QTableWidgetItem* item = g->item(row, column);
    return item != nullptr ? item->text() : QString();
}

inline QString label(const QWidget& window, const QString& name)
{
    const auto* l = window.findChild<QLabel*>(name);
    if (l == nullptr) {
        ADD_FAILURE() << "no label " << name.toStdString();
        return {};
    }
    return l->text();
}

// Every text a grid cell or label of the window shows.
inline QStringList shownTexts(const QWidget& window)
{
    QStringList texts;
    for (const QTableWidget* grid : window.findChildren<QTableWidget*>())
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (const QTableWidgetItem* item = grid->item(r, c))
                    texts << item->text();
    for (const QLabel* l : window.findChildren<QLabel*>())
        texts << l->text();
    return texts;
}

// No text reads as a non-finite number ("nan", "inf", "-inf", "1.#INF" ...).
inline void expectNoNonFiniteText(const QWidget& window)
{
    static const QRegularExpression nonFinite(QStringLiteral("\\b(nan|inf|infinity)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    for (const QString& text : shownTexts(window))
        EXPECT_FALSE(nonFinite.match(text).hasMatch()) << text.toStdString();
}

} // namespace ViewTest
