#pragma once
// Small pieces shared by the plant dialog and its two database windows: reading the number a
// text starts with, finding the stored spelling of a plant name, the unit captions, the field
// colours of the check boxes and the warning that reports a failed table operation.

#include "ModelDatabase.h"
#include "SimulationRecords.h"
#include "modDBTreatOps.h"
#include "modErrOps.h"

#include <QColor>
#include <QString>

#include <array>

class MessageService;
class QGridLayout;
class QHBoxLayout;
class QWidget;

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

// The name and number of tanks with their captions above them, as both plant windows show them.
QGridLayout* makeNameRow(QWidget* parent, QWidget* name, QWidget* numberOfTanks);
// The frames " Influent " (total flow, VSS) and " Mass Transfer Coefficients " (liquid, gas)
// side by side, each value with its caption and unit.
QHBoxLayout* makeInfluentFrames(QWidget* parent, const GeneralValues& general, QWidget* total,
                                QWidget* vss, QWidget* liquid, QWidget* gas);

// Reports a failed table operation with the database module's own sentence.
void ShowDbFailure(MessageService& messages, const DbStatus& status, QWidget* parent);

// The title of that warning.
inline const QString DbFailureTitle = QString::fromLatin1(TitleDatabaseError);

} // namespace TreatPropSupport
