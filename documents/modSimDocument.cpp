// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation document's records: where the chemical and plant came from, the results summary
// of a computed simulation and its comparison with a saved one, and restoring a simulation from a
// document.
#include "documents/modSimDocument.h"

#include "core/AssessmentText.h"
#include "core/modGeneral.h"
#include "documents/modSimDocumentKeys.h"
#include "model/InputFields.h"

#include <algorithm>
#include <cmath>

namespace modSimDocument {

using namespace Keys;

namespace {

// Whether a chemical of this type and biodegradation choice uses the column.
bool chemicalUses(int column, int type, bool readyTest)
{
    return InputFields::AppliesTo(chemicalField(column), {ChemicalTypeOf(type), readyTest});
}

// Whether a tank with these options uses the column.
bool tankUses(int column, bool aerated, bool recycles, bool removes)
{
    return InputFields::AppliesTo(tankField(column),
                                  InputFields::TankOptions{aerated, recycles, removes});
}

} // namespace

const char* StoredStateText(StoredState state)
{
    switch (state) {
    case StoredState::SameAsStored:
        return "same as stored";
    case StoredState::DiffersFromStored:
        return "differs from stored";
    case StoredState::NotInDatabase:
        return "not in database";
    case StoredState::NotCompared:
        break;
    }
    return "not compared";
}

QString StoredStateWords(StoredState state)
{
    switch (state) {
    case StoredState::DiffersFromStored:
        return QStringLiteral("differs from the stored entry");
    case StoredState::NotInDatabase:
        return QStringLiteral("not in the database");
    case StoredState::SameAsStored:
    case StoredState::NotCompared:
        break;
    }
    return {};
}

bool StoredStateFromText(const QString& text, StoredState& state)
{
    for (StoredState s : {StoredState::SameAsStored, StoredState::DiffersFromStored,
                          StoredState::NotInDatabase, StoredState::NotCompared}) {
        if (text == QLatin1String(StoredStateText(s))) {
            state = s;
            return true;
        }
    }
    return false;
}

bool ChemicalUses(int column, int type, bool readyTest)
{
    return chemicalUses(column, type, readyTest);
}

bool TankUses(int column, bool aerated, bool recycles, bool removes)
{
    return tankUses(column, aerated, recycles, removes);
}

Results ResultsOf(const PlantRecord& plant, const MassBalanceTotals& totals, double dilution)
{
    Results r;
    const int tanks = std::min<int>(plant.NumberOfTanks, TankSlots);
    for (int t = 0; t < tanks; ++t) {
        const TankRecord& k = plant.Tanks[static_cast<std::size_t>(t)];
        Removal m;
        m.Biodegradation_pct = k.Biodegradation_pct;
        m.Biodegradation_gh = k.Biodegradation_gh;
        m.Volatilization_pct = k.Volatilization_pct;
        m.Volatilization_gh = k.Volatilization_gh;
        m.SludgeRemoval_pct = k.SludgeRemoval_pct;
        m.SludgeRemoval_gh = k.RemoveFlux_gh;
        m.Losses_pct = k.Losses_pct;
        m.Losses_gh = k.Losses_gh;
        // The sums are made in double and stored as singles, as the records' totals are.
        for (const ResultKey& key : RemovalKeys)
            r.total.*key.member =
                static_cast<float>(double(r.total.*key.member) + double(m.*key.member));
        r.tanks.push_back(m);
    }
    // The plant's own totals of what it removed, rather than the sums above.
    r.total.Losses_pct = plant.TotalLosses_pct;
    r.total.Losses_gh = plant.TotalLosses_gh;
    r.Effluent_pct = totals.Effluent_pct;
    r.Effluent_gh = totals.Effluent_gh;
    r.Influent_gh = totals.Influent_gh;
    r.figures = modAssessment::Compute(plant, totals, dilution);
    return r;
}

Document FromState(const SimulationState& state, const Sources& sources, const QDateTime& saved)
{
    Document d;
    GeneralValues version;
    modGeneral::SetVersionTexts(version);
    d.program = QStringLiteral("Fendra ") + QString::fromStdString(version.VersionText);
    d.saved = saved.toOffsetFromUtc(saved.offsetFromUtc()).toString(Qt::ISODate);
    d.SimID = state.General.SimID;
    d.Comments = state.General.Comments;
    d.InflowChemConc_gm3 = state.Totals.InflowChemConc_gm3;
    d.Dilution = state.Dilution;
    modGeneral::ResetChemical(d.chemical);
    modGeneral::CopyChemicalInputs(d.chemical, state.Chemical);
    if (!InputFields::on(d.chemical.UseReadyTest))
        d.chemical.ReadyTestValue = -1;
    modGeneral::ResetPlant(d.plant);
    modGeneral::CopyPlantInputs(d.plant, state.Plant);
    d.sources = sources;
    d.results = ResultsOf(state.Plant, state.Totals, state.Dilution);
    return d;
}

void Restore(const Document& d, SimulationState& s)
{
    s.General.SimID = d.SimID;
    s.General.Comments = d.Comments;
    s.Dialogs.RememberedSimID = d.SimID;
    s.Dialogs.RememberedComments = d.Comments;
    s.Totals.InflowChemConc_gm3 = d.InflowChemConc_gm3;
    s.Dialogs.RememberedInflow = d.InflowChemConc_gm3;
    s.Dilution = d.Dilution;

    // As OK in the chemical dialog: its working and accepted records and the simulation's.
    s.General.WorkingChemical = d.chemical;
    modGeneral::ResetChemical(s.Dialogs.AcceptedChemical);
    modGeneral::CopyChemicalInputs(s.Dialogs.AcceptedChemical, d.chemical);
    modGeneral::ResetChemical(s.Chemical);
    modGeneral::CopyChemicalInputs(s.Chemical, d.chemical);

    // As OK in the plant dialog.
    s.General.PlantTableCopy = d.plant;
    modGeneral::ResetPlant(s.Dialogs.AcceptedPlant);
    modGeneral::CopyPlantInputs(s.Dialogs.AcceptedPlant, d.plant);
    modGeneral::ResetPlant(s.Plant);
    modGeneral::CopyPlantInputs(s.Plant, d.plant);

    // Stored as far as the document knows; a caller with the database may compare again.
    s.General.ChemicalStored = d.sources.chemical == StoredState::SameAsStored;
    s.General.PlantStored = d.sources.plant == StoredState::SameAsStored;
}

std::vector<Difference> CompareResults(const Results& saved, const Results& now, double relative)
{
    std::vector<Difference> differences;
    const auto compare = [&](const QString& what, float a, float b) {
        const double gap = std::fabs(double(a) - double(b));
        if (gap > relative * std::max(std::fabs(double(a)), std::fabs(double(b))))
            differences.push_back({what, a, b});
    };
    if (saved.tanks.size() != now.tanks.size()) {
        differences.push_back({QStringLiteral("Number of tanks"), float(saved.tanks.size()),
                               float(now.tanks.size())});
        return differences;
    }
    for (std::size_t t = 0; t < saved.tanks.size(); ++t)
        for (const ResultKey& k : RemovalKeys)
            compare(QStringLiteral("Tank %1 %2").arg(t + 1).arg(QLatin1String(k.words)),
                    saved.tanks[t].*k.member, now.tanks[t].*k.member);
    for (const ResultKey& k : RemovalKeys)
        compare(QStringLiteral("Plant ") + QLatin1String(k.words), saved.total.*k.member,
                now.total.*k.member);
    for (const TotalKey& k : TotalKeys)
        compare(QLatin1String(k.words), saved.*k.member, now.*k.member);
    if (saved.figures && now.figures) {
        const modAssessment::Figures& a = *saved.figures;
        const modAssessment::Figures& b = *now.figures;
        for (const FigureKey& k : FigureKeys)
            compare(QString::fromUtf8(k.words), static_cast<float>(a.*k.member),
                    static_cast<float>(b.*k.member));
        // The sludge figures, each when both hold it: on the solids (not in a document older
        // than version 4), then in the sludge with its liquor.
        const struct {
            const char* caption;
            double modAssessment::Figures::*member;
            bool held;
        } sludgeFigures[] = {
            {AssessmentText::SludgeSolidsCaption, &modAssessment::Figures::SludgeSolids_mgkgVSS,
             saved.sludgeSolidsFigure && now.sludgeSolidsFigure},
            {AssessmentText::SludgeCaption, &modAssessment::Figures::Sludge_mgkgVSS, true},
        };
        for (const auto& figure : sludgeFigures) {
            if (!figure.held)
                continue;
            const QString sludge =
                QString::fromLatin1(figure.caption) + QStringLiteral(" (mg/kg VSS)");
            const auto value = [&figure](const modAssessment::Figures& f) {
                return f.SludgeDefined ? static_cast<float>(f.*figure.member) : 0.0f;
            };
            if (a.SludgeDefined != b.SludgeDefined)
                differences.push_back({sludge, value(a), value(b)});
            else if (a.SludgeDefined)
                compare(sludge, value(a), value(b));
        }
    }
    return differences;
}

} // namespace modSimDocument
