// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pieces shared by the plant dialog and the plant table's entry in the database windows:
// the entry as text, reading the number a text starts with, the unit captions and the field
// colours of the check boxes.

#include "model/SimulationRecords.h"
#include "store/modDBTreatOps.h"

#include <QColor>
#include <QString>

#include <array>

using modDBTreatOps::IsProtectedPlantName;
using modDBTreatOps::OriginalSystem;

// One tank as the plant dialog shows it: the choices and the texts of the fields.
struct TankEntryTexts {
    bool lagoon = false;
    int aeration = 0, recycle = 0, remove = 0; // values of the three check boxes
    QString area, depth, fractBiosolids, sludge, outflow, aerationRate, recycleFraction,
        removeFraction;
};

// The plant dialog's whole entry as it shows it. The confirmation shows exactly these texts and
// stores what it shows.
struct PlantEntryTexts {
    QString name, numberOfTanks, influentTotal, influentVSS, mtcLiquid, mtcGas;
    std::array<TankEntryTexts, TankSlots> tanks;
    QString location, notes, source; // the descriptive texts
    // The conditions in the order of InputFields::PlantOptionalFields, "" when empty.
    std::array<QString, 3> conditions;
};

namespace TreatPropSupport {

// The number at the start of a text (leading blanks, a sign, digits with at most one point, an
// optional exponent), read as a double; 0 when the text does not start with a number.
double NumberAtStart(const QString& text);
// The same number as a single, read exactly as an entry field's text would be.
float SingleAtStart(const QString& text);

// Unit captions "m²", "m³/h" and "g/m³", built from the record's sign characters (or the same
// characters when the signs have not been set yet).
QString SquareMetres(const GeneralValues& general);
QString CubicMetresPerHour(const GeneralValues& general);
QString GramsPerCubicMetre(const GeneralValues& general);

// Backgrounds of the check boxes: the window background of an input that can be used and the
// button face of one that cannot.
QColor WindowBackground();
QColor ButtonFace();

} // namespace TreatPropSupport
