// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys of a simulation document and the fields they name, shared by its JSON form
// (modSimDocumentJson.cpp), its checked reading (modSimDocumentRead.cpp) and the comparison of
// results (modSimDocument.cpp).

#include "documents/modSimDocument.h"
#include "model/InputFields.h"

#include <QJsonObject>
#include <QString>

namespace modSimDocument::Keys {

using InputFields::ChemicalColumn;
using InputFields::Field;
using InputFields::TankColumn;

// The sections of a document and the keys of the small ones.
inline const QString KeyFormat = QStringLiteral("format");
inline const QString KeyVersion = QStringLiteral("version");
inline const QString KeyProgram = QStringLiteral("program");
inline const QString KeySaved = QStringLiteral("saved");
inline const QString KeySimulation = QStringLiteral("simulation");
inline const QString KeyChemical = QStringLiteral("chemical");
inline const QString KeyPlant = QStringLiteral("plant");
inline const QString KeySources = QStringLiteral("sources");
inline const QString KeyResults = QStringLiteral("results");
inline const QString KeySimID = QStringLiteral("SimID");
inline const QString KeyComments = QStringLiteral("Comments");
inline const QString KeyInflow = QStringLiteral("InflowChemConc_gm3");
inline const QString KeyDatabase = QStringLiteral("database");
inline const QString KeyTanks = QStringLiteral("tanks");
inline const QString KeyTotal = QStringLiteral("total");
inline const QString KeyFigures = QStringLiteral("figures");
inline const QString KeyDilution = QStringLiteral("Dilution");
inline const QString KeySludgeFigure = QStringLiteral("Sludge_mgkgVSS");
inline const QString KeySludgeSolidsFigure = QStringLiteral("SludgeSolids_mgkgVSS");
// The first format version whose figures hold the concentration on the sludge solids.
inline constexpr int SludgeSolidsVersion = 4;

// The results summary: its keys and the members they name, with the words of a difference.
struct ResultKey {
    const char* key;
    float Removal::*member;
    const char* words;
};
constexpr ResultKey RemovalKeys[] = {
    {"Biodegradation_pct", &Removal::Biodegradation_pct, "biodegradation (%)"},
    {"Biodegradation_gh", &Removal::Biodegradation_gh, "biodegradation (g/h)"},
    {"Volatilization_pct", &Removal::Volatilization_pct, "volatilization (%)"},
    {"Volatilization_gh", &Removal::Volatilization_gh, "volatilization (g/h)"},
    {"SludgeRemoval_pct", &Removal::SludgeRemoval_pct, "sludge removal (%)"},
    {"SludgeRemoval_gh", &Removal::SludgeRemoval_gh, "sludge removal (g/h)"},
    {"Losses_pct", &Removal::Losses_pct, "total removed (%)"},
    {"Losses_gh", &Removal::Losses_gh, "total removed (g/h)"},
};
struct TotalKey {
    const char* key;
    float Results::*member;
    const char* words;
};
constexpr TotalKey TotalKeys[] = {
    {"Effluent_pct", &Results::Effluent_pct, "Effluent (%)"},
    {"Effluent_gh", &Results::Effluent_gh, "Effluent (g/h)"},
    {"Influent_gh", &Results::Influent_gh, "Influent (g/h)"},
};
// The assessment figures that are always defined; the sludge figures (KeySludgeSolidsFigure,
// KeySludgeFigure) are null when the plant wastes no VSS.
struct FigureKey {
    const char* key;
    double modAssessment::Figures::*member;
    const char* words;
};
constexpr FigureKey FigureKeys[] = {
    {"Effluent_gm3", &modAssessment::Figures::Effluent_gm3, "Effluent concentration (g/m\u00B3)"},
    {"Effluent_ugL", &modAssessment::Figures::Effluent_ugL, "Effluent concentration (\u00B5g/L)"},
    {"Receiving_ugL", &modAssessment::Figures::Receiving_ugL,
     "Receiving water concentration (\u00B5g/L)"},
};

inline QString key(const char* text)
{
    return QString::fromLatin1(text);
}

inline const Field& chemicalField(int column)
{
    return InputFields::ChemicalFields[static_cast<std::size_t>(column)];
}
inline const Field& tankField(int column)
{
    return InputFields::TankFields[static_cast<std::size_t>(column)];
}

inline float& chemicalNumber(ChemicalRecord& chem, const Field& f)
{
    if (f.owner == InputFields::Owner::HalfLife)
        return chem.HalfLife_h[static_cast<std::size_t>(f.halfLife)];
    return chem.*f.chemical;
}

// The JSON form of the simulation's own section, the chemical and the plant
// (modSimDocumentJson.cpp).
QJsonObject simulationJson(const Document& d);
QJsonObject chemicalJson(const ChemicalRecord& c);
QJsonObject plantJson(const PlantRecord& p);

} // namespace modSimDocument::Keys
