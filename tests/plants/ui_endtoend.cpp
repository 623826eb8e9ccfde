// SPDX-License-Identifier: GPL-3.0-or-later
// One simulation through the main window's order of work: Simulation ID, a stored chemical, a
// stored plant, the inflow, Compute. The openers run the real dialogs and press their OK.
#include "tests/plants/ui_treatprop_support.h"

#include "chemicals/frmChemProp.h"
#include "shell/frmChemInflow.h"
#include "shell/frmMain.h"
#include "shell/frmSimID.h"
#include "store/modDBChemOps.h"

#include <cmath>

namespace {

// Shows the dialog as its opening would (the chemical dialog fills itself when shown) and
// presses OK.
template <class Dialog> bool pressOK(Dialog& dialog)
{
    dialog.show();
    TreatPropTest::press(dialog, "cmdOK");
    return dialog.result() == QDialog::Accepted;
}

TEST_F(TreatPropTest, ASimulationWithAStoredChemicalAndPlantComputes)
{
    ChemicalRecord chem;
    chem.Name = "Test solvent";
    chem.Type = 1;
    chem.MolarMass = 92;
    chem.DataTemperature_C = 25;
    chem.WaterSolubility_g = 515;
    chem.VapourPressure = 3800;
    chem.logKow = 2.7f;
    chem.ReadyTestValue = -1;
    chem.HalfLife_h = {100, 10, 100, 20, 50};
    ASSERT_TRUE(modDBChemOps::AddChemical(db, chem).ok());

    PlantRecord plant = samplePlant("Activated sludge", 3);
    plant.Tanks[1].Type = TankAeration;
    plant.Tanks[1].UseAeration = VbTrue;
    plant.Tanks[1].AerationRate = 5000;
    plant.Tanks[1].OutflowVSSConc = 2500;
    plant.Tanks[2].UseRecycle = VbTrue;
    plant.Tanks[2].RecycleFlow = 0.5f;
    plant.Tanks[2].UseRemove = VbTrue;
    plant.Tanks[2].RemoveFlow = 0.02f;
    plant.Tanks[2].SludgeConc = 8000;
    plant.Tanks[2].OutflowVSSConc = 20;
    store(plant);

    MainWindowOpeners openers;
    openers.simID = [this](QWidget* parent) {
        frmSimID dialog(context, false, parent);
        edit(dialog, "txtSimID")->setText("Run 1");
        return pressOK(dialog);
    };
    openers.chemProp = [this](QWidget* parent) {
        frmChemProp dialog(context, db, parent);
        return pressOK(dialog);
    };
    openers.treatProp = [this](QWidget* parent) {
        frmTreatProp dialog(context, db, parent);
        return pressOK(dialog);
    };
    openers.chemInflow = [this](QWidget* parent) {
        frmChemInflow dialog(context, parent);
        edit(dialog, "txtInflow")->setText("1");
        return pressOK(dialog);
    };
    frmMain window(context, openers);

    for (const char* step : {"cmdSimID", "cmdChemProp", "cmdTreatProp", "cmdChemInflow"})
        press(window, step);
    EXPECT_TRUE(shown.empty()) << shown.front().title.toStdString();
    EXPECT_EQ(state.Chemical.Name, "Test solvent");
    EXPECT_EQ(state.Plant.Name, "Activated sludge");
    EXPECT_EQ(state.Plant.NumberOfTanks, 3);
    EXPECT_EQ(state.Plant.Tanks[0].Type, TankPrimary);
    EXPECT_EQ(state.Plant.Tanks[1].Type, TankAeration);
    EXPECT_EQ(state.Plant.Tanks[2].Type, TankSettling);
    EXPECT_EQ(state.Plant.Tanks[3].Type, TankNotInUse);

    press(window, "cmdCompute");
    EXPECT_TRUE(shown.empty()) << shown.front().text.toStdString();
    EXPECT_TRUE(window.findChild<QPushButton*>("cmdResults")->isEnabled());
    // 1 g/m3 in 1000 m3/h; what leaves with the effluent and what is removed add up to it.
    EXPECT_FLOAT_EQ(state.Totals.Influent_gh, 1000);
    EXPECT_NEAR(state.Totals.Effluent_pct + state.Plant.TotalLosses_pct, 100, 0.01);
    EXPECT_GT(state.Plant.Tanks[1].Biodegradation_pct, 0);
    EXPECT_GT(state.Plant.Tanks[2].SludgeRemoval_pct, 0);
}

} // namespace
