// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one state object of a run: the simulation records and what the dialogs remember between
// openings. Created once in main() (or by a test) and passed by reference to every window.

#include "model/SimulationRecords.h"
#include "model/modAssessment.h"

struct DialogMemory {
    std::string RememberedSimID;     // Simulation ID dialog
    std::string RememberedComments;  // Simulation ID dialog
    float RememberedInflow = 0;      // inflow dialog, g/m3; 0 = nothing remembered
    ChemicalRecord AcceptedChemical; // chemical dialog's own record, filled by OK
    PlantRecord AcceptedPlant;       // plant dialog's own record, filled by OK
    std::string LastFileFolder;      // folder of the last file chosen in a save dialog
};

struct SimulationState {
    ChemicalRecord Chemical; // the simulation's ChemicalRecord
    PlantRecord Plant;       // the simulation's PlantRecord
    MassBalanceTotals Totals;
    GeneralValues General;
    DialogMemory Dialogs;
    // The dilution of the effluent in the receiving water that the assessment figures use: at
    // least modAssessment::LeastDilution. Kept by New Simulation, as a setting of the user.
    float Dilution = float(modAssessment::DefaultDilution);
};
