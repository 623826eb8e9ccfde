// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/modBatch.h"

#include "analysis/modParallel.h"
#include "model/modFendraCalcs.h"
#include "model/modPlausibility.h"

#include <limits>

namespace modBatch {

using namespace Analysis;

namespace {

// A share summed over the tanks in double; one within ShareSlack percentage points outside
// 0..100 % (the rounding of the tanks' singles) is the bound itself.
float share(double pct)
{
    constexpr double ShareSlack = 1E-4;
    if (pct < 0 && pct >= -ShareSlack)
        return 0;
    if (pct > 100 && pct <= 100 + ShareSlack)
        return 100;
    return static_cast<float>(pct);
}

} // namespace

ResultValues CollectResults(const PlantRecord& plant, const MassBalanceTotals& totals)
{
    double biodegradation = 0, volatilization = 0, sludge = 0;
    for (int t = 0; t < plant.NumberOfTanks; ++t) {
        biodegradation += plant.Tanks[t].Biodegradation_pct;
        volatilization += plant.Tanks[t].Volatilization_pct;
        sludge += plant.Tanks[t].SludgeRemoval_pct;
    }
    ResultValues v;
    v[ResultBiodegradation] = share(biodegradation);
    v[ResultVolatilization] = share(volatilization);
    v[ResultSludgeRemoval] = share(sludge);
    v[ResultEffluent] = share(totals.Effluent_pct);
    v[ResultTotalRemoved] = share(plant.TotalLosses_pct);
    v[ResultEffluentLoad] = totals.Effluent_gh;
    return v;
}

FigureValues CollectFigures(const PlantRecord& plant, const MassBalanceTotals& totals,
                            double dilution)
{
    const modAssessment::Figures f = modAssessment::Compute(plant, totals, dilution);
    FigureValues v;
    v[FigureEffluent_ugL] = static_cast<float>(f.Effluent_ugL);
    v[FigureSludgeSolids_mgkgVSS] = f.SludgeDefined ? static_cast<float>(f.SludgeSolids_mgkgVSS)
                                                    : std::numeric_limits<float>::quiet_NaN();
    v[FigureSludge_mgkgVSS] = f.SludgeDefined ? static_cast<float>(f.Sludge_mgkgVSS)
                                              : std::numeric_limits<float>::quiet_NaN();
    v[FigureReceiving_ugL] = static_cast<float>(f.Receiving_ugL);
    return v;
}

bool ComputeResults(const ChemicalRecord& chemical, const PlantRecord& plant, float inflowConc_gm3,
                    ResultValues& values, const Extras& extras)
{
    ChemicalRecord c = chemical;
    PlantRecord p = plant;
    MassBalanceTotals totals;
    totals.InflowChemConc_gm3 = inflowConc_gm3;
    TypeArray readyTest{};
    Result<> result = modFendraCalcs::ComputeSimulation(c, p, totals, readyTest);
    if (!result.ok()) {
        values = {};
        if (extras.figures != nullptr)
            *extras.figures = {};
        if (extras.failure != nullptr)
            *extras.failure = std::move(result.message());
        return false;
    }
    values = CollectResults(p, totals);
    if (extras.figures != nullptr)
        *extras.figures = CollectFigures(p, totals, extras.dilution);
    if (extras.warnings != nullptr)
        *extras.warnings = modPlausibility::Check(c, p, totals);
    if (extras.implausible != nullptr)
        *extras.implausible = !modPlausibility::Check(p, totals).empty();
    return true;
}

void ComputePair(const std::string& chemicalProblem, const ChemicalRecord& chemical,
                 const std::string& plantProblem, const PlantRecord& plant, float inflowConc_gm3,
                 float dilution, PairResult& r)
{
    if (!chemicalProblem.empty())
        r.failure = chemicalProblem;
    else if (!plantProblem.empty())
        r.failure = plantProblem;
    else {
        std::vector<std::string> warnings;
        r.finished = ComputeResults(chemical, plant, inflowConc_gm3, r.values,
                                    {&r.failure, &warnings, &r.figures, dilution});
        r.warnings = modPlausibility::Joined(warnings);
    }
}

BatchResult RunBatch(const BatchInput& input, const RunControl& control)
{
    BatchResult out;
    const std::size_t plants = input.plants.size();
    const std::size_t pairs = input.chemicals.size() * plants;
    out.pairs.resize(pairs);

    // The model never reads the names; copies without them cost no allocation per pair.
    std::vector<ChemicalRecord> chemicals;
    chemicals.reserve(input.chemicals.size());
    for (const BatchChemical& c : input.chemicals) {
        chemicals.push_back(c.record);
        chemicals.back().Name.clear();
    }
    std::vector<PlantRecord> plantRecords;
    plantRecords.reserve(plants);
    for (const BatchPlant& p : input.plants) {
        plantRecords.push_back(p.record);
        plantRecords.back().Name.clear();
    }

    const bool complete =
        modParallel::ForEachRange(pairs, control, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                const std::size_t c = i / plants, p = i % plants;
                ComputePair(input.chemicals[c].problem, chemicals[c], input.plants[p].problem,
                            plantRecords[p], input.inflowConc_gm3, input.dilution, out.pairs[i]);
            }
        });
    out.cancelled = !complete;
    for (const PairResult& r : out.pairs)
        if (!r.finished && !r.failure.empty())
            ++out.failures;
    return out;
}

} // namespace modBatch
