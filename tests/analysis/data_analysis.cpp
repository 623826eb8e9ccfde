// SPDX-License-Identifier: GPL-3.0-or-later
// Batch and uncertainty runs over the sample chemicals and plants.
#include "analysis/modAnalysisCsv.h"
#include "analysis/modBatch.h"
#include "analysis/modSpreads.h"
#include "analysis/modStatistics.h"
#include "analysis/modUncertainty.h"
#include "tests/support/SampleSimulations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace Analysis;

namespace {

BatchInput smallTable()
{
    BatchInput in;
    in.inflowConc_gm3 = 2;
    for (const ChemicalRecord& c :
         {Samples::typeOneChemical(), Samples::typeTwoChemical(), Samples::typeThreeReadyTest()})
        in.chemicals.push_back({c, {}});
    PlantRecord failing = Samples::onePrimaryTank();
    failing.Name = "Removes more than it gets";
    failing.Tanks[0].UseRemove = VbTrue;
    failing.Tanks[0].RemoveFlow = 1.5f;
    failing.Tanks[0].SludgeConc = 100;
    for (const PlantRecord& p :
         {Samples::onePrimaryTank(), failing, Samples::activatedSludge(), Samples::twoLagoons()})
        in.plants.push_back({p, {}});
    return in;
}

UncertaintyInput activatedSludgeRun(std::size_t samples)
{
    UncertaintyInput in;
    in.chemical = Samples::typeOneChemical(Samples::DegradingEverywhereHalfLives_h);
    in.plant = Samples::activatedSludge();
    in.inflowConc_gm3 = 1;
    in.samples = samples;
    in.seed = 42;
    return in;
}

} // namespace

TEST(Batch, PairsMatchSingleRunsAndFailuresStayInTheirRow)
{
    BatchInput in = smallTable();
    in.plants[3].problem = "Tank 1: the area must be above zero.";
    in.dilution = 4;
    const BatchResult result = modBatch::RunBatch(in);
    ASSERT_EQ(result.pairs.size(), 12u);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.failures, 6u); // the plant that removes too much, and the flagged plant

    for (std::size_t c = 0; c < 3; ++c) {
        for (std::size_t p = 0; p < 4; ++p) {
            const PairResult& r = result.pairs[c * 4 + p];
            if (p == 3) {
                EXPECT_FALSE(r.finished);
                EXPECT_EQ(r.failure, in.plants[3].problem);
                continue;
            }
            Samples::ComputedSimulation single = Samples::computeSimulation(
                in.chemicals[c].record, in.plants[p].record, in.inflowConc_gm3);
            ASSERT_EQ(r.finished, single.result.ok()) << c << ' ' << p;
            if (!r.finished) {
                EXPECT_EQ(r.failure, single.result.message());
                EXPECT_NE(r.failure.find("outflow water flow is negative"), std::string::npos);
                continue;
            }
            const PlantRecord& plant = single.state.Plant;
            float bio = 0, vol = 0, sludge = 0;
            for (int t = 0; t < plant.NumberOfTanks; ++t) {
                bio += plant.Tanks[t].Biodegradation_pct;
                vol += plant.Tanks[t].Volatilization_pct;
                sludge += plant.Tanks[t].SludgeRemoval_pct;
            }
            EXPECT_FLOAT_EQ(r.values[ResultBiodegradation], bio);
            EXPECT_FLOAT_EQ(r.values[ResultVolatilization], vol);
            EXPECT_FLOAT_EQ(r.values[ResultSludgeRemoval], sludge);
            EXPECT_EQ(r.values[ResultEffluent], single.state.Totals.Effluent_pct);
            EXPECT_EQ(r.values[ResultTotalRemoved], plant.TotalLosses_pct);
            EXPECT_EQ(r.values[ResultEffluentLoad], single.state.Totals.Effluent_gh);
            // The balance closes: removed plus effluent is the influent.
            EXPECT_NEAR(r.values[ResultTotalRemoved] + r.values[ResultEffluent], 100, 1e-3);

            // The figures: effluent load over effluent flow, over the dilution of 4; the
            // chemical over the VSS of the wasted sludge, where the plant wastes any.
            const double effluent_ugL =
                double(single.state.Totals.Effluent_gh) / double(plant.EffluentFlow) * 1000;
            EXPECT_FLOAT_EQ(r.figures[FigureEffluent_ugL], float(effluent_ugL));
            EXPECT_FLOAT_EQ(r.figures[FigureReceiving_ugL], float(effluent_ugL / 4));
            // The sorbed part: each wasting tank's biosolids concentration (g/m3 over 1000 kg/m3)
            // weighted by the VSS it wastes.
            double chemical = 0, vss = 0, sorbed = 0;
            for (int t = 0; t < plant.NumberOfTanks; ++t) {
                if (plant.Tanks[t].UseRemove != VbFalse) {
                    chemical += plant.Tanks[t].RemoveFlux_gh;
                    vss += plant.Tanks[t].RemoveVSSFlow;
                    sorbed +=
                        double(plant.Tanks[t].ConcBiosolids_gm3) * plant.Tanks[t].RemoveVSSFlow;
                }
            }
            if (vss > 0) {
                EXPECT_FLOAT_EQ(r.figures[FigureSludge_mgkgVSS], float(chemical / vss * 1e6));
                EXPECT_FLOAT_EQ(r.figures[FigureSludgeSolids_mgkgVSS], float(sorbed / vss));
                EXPECT_LE(r.figures[FigureSludgeSolids_mgkgVSS],
                          r.figures[FigureSludge_mgkgVSS] * (1 + 1e-5));
            } else {
                EXPECT_TRUE(std::isnan(r.figures[FigureSludge_mgkgVSS])) << c << ' ' << p;
                EXPECT_TRUE(std::isnan(r.figures[FigureSludgeSolids_mgkgVSS])) << c << ' ' << p;
            }
        }
    }
}

TEST(Batch, OneAndFourThreadsWriteTheSameFile)
{
    const BatchInput in = smallTable();
    RunControl one, four;
    one.threads = 1;
    four.threads = 4;
    const std::string a = modAnalysisCsv::BatchCsv(in, modBatch::RunBatch(in, one), one);
    const std::string b = modAnalysisCsv::BatchCsv(in, modBatch::RunBatch(in, four), four);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.substr(0, a.find('\n')), modAnalysisCsv::BatchHeader());
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 13);
    // A failing pair: its sentence as the status, the six results, the four figures and the
    // warnings empty; the run's inflow and dilution written all the same.
    EXPECT_NE(a.find("Type two,Removes more than it gets,Tank 1: the outflow water flow is "),
              std::string::npos);
    EXPECT_NE(a.find(" lower the recycle or removal fractions.,,,,,,,,,,,2,10,\n"),
              std::string::npos);
}

// The columns after the six results, and the rows a window shows: only those listed, in their
// order.
TEST(Batch, FiguresInflowAndDilutionFollowTheResultsAndAWindowSavesItsRows)
{
    EXPECT_EQ(modAnalysisCsv::BatchHeader(),
              "chemical,plant,status,biodegradation_pct,volatilization_pct,sludge_removal_pct,"
              "effluent_pct,total_removed_pct,effluent_g_h,effluent_ug_l,sludge_solids_mg_kg_vss,"
              "sludge_mg_kg_vss,"
              "receiving_ug_l,inflow_g_m3,dilution,warnings");
    BatchInput in = smallTable();
    in.dilution = 2.5f;
    const BatchResult result = modBatch::RunBatch(in);
    const std::string all = modAnalysisCsv::BatchCsv(in, result);
    std::vector<modAnalysisCsv::CsvRecord> rows;
    ASSERT_EQ(modAnalysisCsv::ReadCsv(all, rows).message(), "");
    ASSERT_EQ(rows.size(), 13u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string>& cells = rows[i].cells;
        const PairResult& pair = result.pairs[i - 1];
        EXPECT_EQ(cells[13], "2");   // inflow
        EXPECT_EQ(cells[14], "2.5"); // dilution
        if (!pair.finished)
            continue;
        EXPECT_NEAR(std::stod(cells[9]) / std::stod(cells[12]), 2.5, 1e-5);
        // Only the activated-sludge plant wastes sludge; the others leave both sludge cells
        // empty, not 0.
        EXPECT_EQ(cells[10].empty(), (i - 1) % 4 != 2) << i;
        EXPECT_EQ(cells[11].empty(), (i - 1) % 4 != 2) << i;
    }

    // The third pair, then the first: the header and exactly those rows.
    const std::string chosen = modAnalysisCsv::BatchRowsCsv(in, result, {2, 0});
    std::vector<modAnalysisCsv::CsvRecord> shown;
    ASSERT_EQ(modAnalysisCsv::ReadCsv(chosen, shown).message(), "");
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].cells, rows[3].cells);
    EXPECT_EQ(shown[2].cells, rows[1].cells);
    EXPECT_EQ(modAnalysisCsv::BatchRowsCsv(in, result, {}), modAnalysisCsv::BatchHeader() + "\n");
}

TEST(Uncertainty, SameSeedSameFilesForAnyThreadCount)
{
    for (bool lhs : {false, true}) {
        UncertaintyInput in = activatedSludgeRun(500);
        in.latinHypercube = lhs;
        RunControl one, four;
        one.threads = 1;
        four.threads = 4;
        const UncertaintyResult a = modUncertainty::RunUncertainty(in, one);
        const UncertaintyResult b = modUncertainty::RunUncertainty(in, four);
        ASSERT_TRUE(a.finished);
        EXPECT_EQ(modAnalysisCsv::SamplesCsv(a), modAnalysisCsv::SamplesCsv(b));
        EXPECT_EQ(modAnalysisCsv::SummaryCsv(a), modAnalysisCsv::SummaryCsv(b));
        EXPECT_EQ(modAnalysisCsv::SensitivityCsv(a), modAnalysisCsv::SensitivityCsv(b));
        in.seed = 43;
        EXPECT_NE(modAnalysisCsv::SamplesCsv(modUncertainty::RunUncertainty(in, one)),
                  modAnalysisCsv::SamplesCsv(a));
    }
}

TEST(Uncertainty, FixingEveryInputGivesTheDeterministicValue)
{
    UncertaintyInput in = activatedSludgeRun(50);
    for (const modSpreads::InputField& f : modSpreads::AllFields())
        in.overrides.push_back({f.name, {}});
    const UncertaintyResult r = modUncertainty::RunUncertainty(in);
    ASSERT_TRUE(r.finished) << r.failure;
    EXPECT_TRUE(r.inputNames.empty());
    for (int k = 0; k < ResultCount; ++k) {
        const ResultSummary& s = r.summary[static_cast<std::size_t>(k)];
        EXPECT_EQ(s.failed, 0u);
        for (double v : {s.mean, s.p5, s.p25, s.p50, s.p75, s.p95})
            EXPECT_FLOAT_EQ(float(v), s.deterministic) << ResultNames[k];
        EXPECT_NEAR(s.sd, 0, 1e-9);
    }
}

TEST(Uncertainty, LongerAerationHalfLifeLowersBiodegradation)
{
    UncertaintyInput in = activatedSludgeRun(2000);
    in.latinHypercube = true;
    const UncertaintyResult r = modUncertainty::RunUncertainty(in);
    ASSERT_TRUE(r.finished) << r.failure;

    bool seen = false;
    for (const Sensitivity& s : r.sensitivity) {
        if (r.inputNames[s.input] == "HalfLife_h(Aeration)" && s.result == ResultBiodegradation) {
            EXPECT_LT(s.spearman, -0.5);
            seen = true;
        }
        // Inputs drawn within the entry rules only.
        EXPECT_TRUE(std::isnan(s.spearman) || std::fabs(s.spearman) <= 1);
    }
    EXPECT_TRUE(seen);
    // The rows of one result run from the largest correlation down.
    EXPECT_EQ(r.sensitivity[0].result, ResultBiodegradation);
    EXPECT_GE(std::fabs(r.sensitivity[0].spearman), std::fabs(r.sensitivity[1].spearman));
    // Fractions stay within 0..1 in every sample.
    for (std::size_t j = 0; j < r.inputNames.size(); ++j) {
        if (r.inputNames[j].rfind("Recycle Flow", 0) != 0)
            continue;
        for (std::size_t s = 0; s < in.samples; ++s) {
            const float v = r.sampleInputs[s * r.inputNames.size() + j];
            EXPECT_TRUE(v > 0 && v <= 1) << v;
        }
    }
}

TEST(Uncertainty, ReadyTestHalfLivesVaryAroundTheirRow)
{
    UncertaintyInput in = activatedSludgeRun(200);
    in.chemical = Samples::typeThreeReadyTest(85);
    const UncertaintyResult r = modUncertainty::RunUncertainty(in);
    ASSERT_TRUE(r.finished) << r.failure;
    // Primary, Aeration and Settling tanks: their three half-lives vary, from the row for 85 %.
    std::vector<std::string> halfLives;
    for (std::size_t j = 0; j < r.inputNames.size(); ++j)
        if (r.inputNames[j].rfind("HalfLife_h(", 0) == 0) {
            halfLives.push_back(r.inputNames[j]);
            EXPECT_EQ(r.deterministicInputs[j], halfLives.size() == 1 ? 10.0f : 1.0f);
        }
    EXPECT_EQ(halfLives, (std::vector<std::string>{"HalfLife_h(Primary)", "HalfLife_h(Aeration)",
                                                   "HalfLife_h(Settling)"}));
}

// The optional inputs vary where they apply: the pKa and ion drop of an acid and a given measured
// Kd by default, the plant's pH and temperature when a spreads line asks, around the value an
// empty field stands for and in their own units; a neutral chemical's pKa line is ignored.
TEST(Uncertainty, OptionalInputsVaryWhereTheyApply)
{
    UncertaintyInput in = activatedSludgeRun(400);
    in.chemical.Dissociation = DissociationAcid;
    in.chemical.pKa = 4.15f;
    in.chemical.SludgeKd_Lkg = 16;
    ASSERT_TRUE(
        modSpreads::ParseSpreads("pH,normal,0.5,\nWater Temperature,uniform,5,15\n", in.overrides));
    const UncertaintyResult r = modUncertainty::RunUncertainty(in);
    ASSERT_TRUE(r.finished) << r.failure;
    const auto column = [&](const char* name) {
        for (std::size_t j = 0; j < r.inputNames.size(); ++j)
            if (r.inputNames[j] == name)
                return int(j);
        ADD_FAILURE() << "not varied: " << name;
        return -1;
    };
    const struct {
        const char* name;
        float stored;
        double low, high; // where every draw lies
    } cases[] = {
        {"pKa", 4.15f, 2.5, 5.8},         // sd 0.3 log units
        {"IonLogDrop", 3.5f, 1, 6},       // sd 0.5 log units around the empty field's 3.5
        {"SludgeKd_Lkg", 16, 0.16, 1600}, // geometric sd 2
        {"pH", 7, 4.5, 9.5},              // sd 0.5 pH units around 7
        {"Water Temperature", 25, 5, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int j = column(c.name);
        if (j < 0)
            continue;
        EXPECT_EQ(r.deterministicInputs[std::size_t(j)], c.stored);
        double low = 1e30, high = -1e30;
        for (std::size_t s = 0; s < in.samples; ++s) {
            const float v = r.sampleInputs[s * r.inputNames.size() + std::size_t(j)];
            low = std::min(low, double(v));
            high = std::max(high, double(v));
        }
        EXPECT_GE(low, c.low);
        EXPECT_LE(high, c.high);
        EXPECT_LT(low, high);
    }
    // The plant's conditions are fixed unless asked for; a neutral chemical has no pKa to vary.
    std::vector<std::string> ignored;
    const auto defaults = modSpreads::VariedInputs(in.chemical, in.plant, {}, &ignored);
    EXPECT_TRUE(std::none_of(defaults.begin(), defaults.end(),
                             [](const auto& v) { return v.field.name == "pH"; }));
    std::vector<SpreadOverride> pKa;
    ASSERT_TRUE(modSpreads::ParseSpreads("pKa,normal,0.3,\n", pKa));
    modSpreads::VariedInputs(Samples::typeOneChemical(), in.plant, pKa, &ignored);
    EXPECT_EQ(ignored, std::vector<std::string>{"pKa"});
}

TEST(Spreads, FileLinesAreReadOrRefusedWithTheirNumber)
{
    std::vector<SpreadOverride> out;
    EXPECT_EQ(modSpreads::ParseSpreads("field,distribution,p1,p2\n"
                                       "logKow,normal,0.5,\n"
                                       "\"HalfLife_h(Aeration)\",lognormal,4\r\n"
                                       "Area (Tank 0),uniform,100,200\n"
                                       "MTC Gas,fixed,,\n",
                                       out)
                  .message(),
              "");
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].field, "HalfLife_h(Aeration)");
    EXPECT_EQ(out[1].spread.distribution, Distribution::LogNormal);
    EXPECT_EQ(out[1].spread.p1, 4);
    EXPECT_EQ(out[2].spread.p2, 200);
    EXPECT_EQ(out[3].spread.distribution, Distribution::Fixed);

    const struct {
        const char* text;
        const char* refusal;
    } refused[] = {
        {"logKow,normal,0.3\nlogKow2,normal,0.3\n", "Line 2: \"logKow2\" is not a numeric input"},
        {"Name,normal,0.3\n", "Line 1: \"Name\" is not a numeric input"},
        {"ReadyTestValue,normal,0.3\n", "Line 1: ReadyTestValue is not varied"},
        {"Kaw,gamma,2\n", "Line 1: the distribution \"gamma\" is not one of"},
        {"Kaw,normal,-0.1\n", "Line 1: the relative standard deviation must not be negative"},
        {"Kaw,lognormal,0.5\n", "Line 1: the geometric standard deviation must be 1 or more"},
        {"Kaw,lognormal,abc\n", "Line 1: p1 \"abc\" is not a number"},
        {"Kaw,normal,0.1,3\n", "Line 1: normal takes one parameter"},
        {"Kaw,uniform,3,1\n", "Line 1: the low limit p1 is above the high limit p2"},
        {"Biosolids Fraction (Tank 1),uniform,2,3\n", "Line 1: the range 2 to 3 lies outside"},
        {"Biosolids Fraction (Tank 1),uniform,0.5,1.5\n",
         "Line 1: the range 0.5 to 1.5 reaches beyond the values Biosolids Fraction (Tank 1) may "
         "take (from 0 to 1)."},
        {"Kaw,normal,0.1\nInfluent Flow,uniform,-100,100\n",
         "Line 2: the range -100 to 100 reaches beyond the values Influent Flow may take"},
        {"logKow,uniform,11,14\n", "Line 1: the range 11 to 14 reaches beyond the values logKow "
                                   "may take (from -3 to 12)."},
        {"Kaw,fixed,1\n", "Line 1: fixed takes no parameters"},
        {"Kaw,normal,0.1\n\nKaw,normal,0.2\n", "Line 3: \"Kaw\" is given twice"},
        {"Kaw\n", "Line 1: a spread has the four fields"},
        {"Kaw,normal,0.1\n\"Ksw,normal,0.1\n", "Line 2: a quoted field is not closed"},
    };
    for (const auto& c : refused) {
        const std::string problem = modSpreads::ParseSpreads(c.text, out).message();
        EXPECT_EQ(problem.rfind(c.refusal, 0), 0u) << c.text << " -> " << problem;
    }
}

namespace {

// The rank correlation of two inputs over the samples of a run.
double inputCorrelation(const UncertaintyResult& r, const std::string& a, const std::string& b)
{
    const auto column = [&r](const std::string& name) {
        const auto at = std::find(r.inputNames.begin(), r.inputNames.end(), name);
        EXPECT_NE(at, r.inputNames.end()) << name;
        const std::size_t j = static_cast<std::size_t>(at - r.inputNames.begin());
        std::vector<double> v;
        for (std::size_t s = 0; s < r.sampleResults.size(); ++s)
            v.push_back(r.sampleInputs[s * r.inputNames.size() + j]);
        return v;
    };
    return modStatistics::Spearman(column(a), column(b));
}

} // namespace

TEST(Uncertainty, HalfLivesShareOneFactorAndMixedLiquorVariesOnce)
{
    UncertaintyInput in = activatedSludgeRun(2000);
    const UncertaintyResult shared = modUncertainty::RunUncertainty(in);
    ASSERT_TRUE(shared.finished) << shared.failure;
    EXPECT_NEAR(inputCorrelation(shared, "HalfLife_h(Aeration)", "HalfLife_h(Settling)"), 1, 1e-6);
    // The aerated tank's solids are one mixed liquor.
    EXPECT_NEAR(
        inputCorrelation(shared, "Biosolids Fraction (Tank 1)", "Outflow VSS Conc (Tank 1)"), 1,
        1e-6);

    // A line for one half-life varies it alone, drawn from its own stream.
    in.overrides = {{"HalfLife_h(Settling)", {Distribution::LogNormal, 3, 0}}};
    const UncertaintyResult apart = modUncertainty::RunUncertainty(in);
    ASSERT_TRUE(apart.finished) << apart.failure;
    EXPECT_LT(std::fabs(inputCorrelation(apart, "HalfLife_h(Aeration)", "HalfLife_h(Settling)")),
              0.1);

    // HalfLives fixed: no half-life varies.
    in.overrides = {{"HalfLives", {Distribution::Fixed, 0, 0}}};
    const UncertaintyResult fixed = modUncertainty::RunUncertainty(in);
    for (const std::string& name : fixed.inputNames)
        EXPECT_NE(name.rfind("HalfLife_h(", 0), 0u) << name;
}

TEST(Uncertainty, DrawnPlantsThatFailAPlausibilityCheckAreCounted)
{
    UncertaintyInput in = activatedSludgeRun(400);
    // Balanced as computed: the primary and the settler waste what they receive.
    in.plant.Tanks[0].SludgeConc = 12000;
    in.plant.Tanks[2].SludgeConc = 7300;
    const UncertaintyResult drawn = modUncertainty::RunUncertainty(in);
    ASSERT_TRUE(drawn.finished) << drawn.failure;
    EXPECT_TRUE(drawn.warnings.empty());
    // With the solids the balance determines worked out, some drawn plants still fail the solids
    // balance: a primary whose drawn effluent carries more solids than its drawn influent leaves
    // no sludge concentration that balances it.
    EXPECT_GT(drawn.implausibleSamples, 0u);
    EXPECT_LT(drawn.implausibleSamples, 400u);

    // A settler whose outflow carries a hundred times the solids: every drawn plant fails.
    in.overrides = {{"Outflow VSS Conc (Tank 2)", {Distribution::Uniform, 1500, 2000}}};
    const UncertaintyResult unbalanced = modUncertainty::RunUncertainty(in);
    ASSERT_TRUE(unbalanced.finished) << unbalanced.failure;
    EXPECT_EQ(unbalanced.implausibleSamples, 400u);

    // Keeping only plausible plants: the statistics are those of the others, and a run whose
    // every drawn plant fails keeps none.
    in.overrides = {{"Sludge Conc (Tank 0)", {Distribution::Normal, 0.2, 0}}};
    const UncertaintyResult all = modUncertainty::RunUncertainty(in);
    in.plausibleOnly = true;
    const UncertaintyResult kept = modUncertainty::RunUncertainty(in);
    ASSERT_TRUE(all.finished && kept.finished);
    ASSERT_GT(all.implausibleSamples, 0u);
    ASSERT_LT(all.implausibleSamples, 400u);
    EXPECT_EQ(kept.implausibleSamples, all.implausibleSamples);
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < 400; ++i)
        if (!all.sampleImplausible[i]) {
            sum += all.sampleResults[i][ResultEffluent];
            ++n;
        }
    const ResultSummary& effluent = kept.summary[ResultEffluent];
    EXPECT_EQ(effluent.leftOut, all.implausibleSamples);
    EXPECT_EQ(effluent.failed, 0u);
    EXPECT_NEAR(effluent.mean, sum / double(n), 1e-9 * std::fabs(sum / double(n)));
    EXPECT_EQ(all.summary[ResultEffluent].leftOut, 0u);
    EXPECT_NE(modUncertainty::PlausibilityText(kept).find(
                  "; keep only plausible plants: " + std::to_string(n) + " kept, " +
                  std::to_string(all.implausibleSamples) + " left out"),
              std::string::npos);
    in.overrides = {{"Outflow VSS Conc (Tank 2)", {Distribution::Uniform, 1500, 2000}}};
    const UncertaintyResult none = modUncertainty::RunUncertainty(in);
    EXPECT_EQ(none.summary[ResultEffluent].leftOut, 400u);
    EXPECT_TRUE(std::isnan(none.summary[ResultEffluent].mean));
}

TEST(Uncertainty, NoDegradationIsNeverVaried)
{
    UncertaintyInput in = activatedSludgeRun(200);
    in.chemical.HalfLife_h[TankAeration] = 1E+11f;
    in.overrides = {{"HalfLife_h(Aeration)", {Distribution::LogNormal, 3, 0}}};
    std::vector<std::string> ignored;
    modSpreads::VariedInputs(in.chemical, in.plant, in.overrides, &ignored);
    EXPECT_EQ(ignored, std::vector<std::string>{"HalfLife_h(Aeration)"});
    const UncertaintyResult r = modUncertainty::RunUncertainty(in);
    ASSERT_TRUE(r.finished) << r.failure;
    EXPECT_EQ(std::count(r.inputNames.begin(), r.inputNames.end(), "HalfLife_h(Aeration)"), 0);
    EXPECT_EQ(std::count(r.inputNames.begin(), r.inputNames.end(), "HalfLife_h(Settling)"), 1);
}

TEST(Uncertainty, StreamedSamplesMatchTheSamplesFile)
{
    UncertaintyInput in = activatedSludgeRun(70000); // more than one slice
    const UncertaintyResult whole = modUncertainty::RunUncertainty(in);
    ASSERT_TRUE(whole.finished);
    std::string streamed;
    in.keepSampleInputs = false;
    in.sensitivity = false;
    in.samplesSink = [&streamed](std::string_view text) {
        streamed += text;
        return true;
    };
    const UncertaintyResult lean = modUncertainty::RunUncertainty(in);
    ASSERT_TRUE(lean.finished);
    EXPECT_TRUE(lean.sampleInputs.empty());
    EXPECT_TRUE(lean.sensitivity.empty());
    EXPECT_TRUE(streamed == modAnalysisCsv::SamplesCsv(whole));
    for (int k = 0; k < ResultCount; ++k)
        EXPECT_EQ(lean.summary[static_cast<std::size_t>(k)].p50,
                  whole.summary[static_cast<std::size_t>(k)].p50);

    // The results' ranks in place of the results: the same correlations.
    in.sensitivity = true;
    in.keepSampleResults = false;
    const UncertaintyResult ranked = modUncertainty::RunUncertainty(in);
    ASSERT_TRUE(ranked.finished);
    EXPECT_TRUE(ranked.sampleResultsRanked);
    ASSERT_EQ(ranked.sensitivity.size(), whole.sensitivity.size());
    for (std::size_t k = 0; k < whole.sensitivity.size(); ++k) {
        EXPECT_EQ(ranked.sensitivity[k].input, whole.sensitivity[k].input);
        EXPECT_DOUBLE_EQ(ranked.sensitivity[k].spearman, whole.sensitivity[k].spearman);
    }

    // A sink that refuses stops the run.
    in.samplesSink = [](std::string_view) { return false; };
    const UncertaintyResult refused = modUncertainty::RunUncertainty(in);
    EXPECT_FALSE(refused.finished);
    EXPECT_TRUE(refused.sinkFailed);
}

TEST(AnalysisFiles, NumbersHoldSevenDigitsAndSharesStayWithinTheirBounds)
{
    const struct {
        double value;
        const char* text;
    } numbers[] = {{0.5, "0.5"},
                   {1E+11, "1e+11"},
                   {100.00001, "100"},
                   {33.333336, "33.33334"},
                   {1.23456789e-5, "1.234568e-05"},
                   {-2.5, "-2.5"},
                   {std::nan(""), ""}};
    for (const auto& n : numbers) {
        std::string out;
        modAnalysisCsv::AppendNumber(out, n.value);
        EXPECT_EQ(out, n.text) << n.value;
    }

    // Three tanks that each degrade a third: the sum of their singles is the bound.
    PlantRecord plant = Samples::equalTanks(3);
    for (int t = 0; t < 3; ++t)
        plant.Tanks[t].Biodegradation_pct = 33.333336f;
    MassBalanceTotals totals;
    totals.Effluent_pct = -0.00001f;
    plant.TotalLosses_pct = 100.00005f;
    const ResultValues v = modBatch::CollectResults(plant, totals);
    EXPECT_EQ(v[ResultBiodegradation], 100.0f);
    EXPECT_EQ(v[ResultEffluent], 0.0f);
    EXPECT_EQ(v[ResultTotalRemoved], 100.0f);

    // The batch file: warnings last, and every number in at most seven digits.
    const BatchInput in = smallTable();
    const std::string csv = modAnalysisCsv::BatchCsv(in, modBatch::RunBatch(in));
    EXPECT_EQ(modAnalysisCsv::BatchColumns().back(), "warnings");
    EXPECT_EQ(csv.substr(0, csv.find('\n')), modAnalysisCsv::BatchHeader());
    std::vector<modAnalysisCsv::CsvRecord> records;
    ASSERT_EQ(modAnalysisCsv::ReadCsv(csv, records).message(), "");
    for (const modAnalysisCsv::CsvRecord& r : records) {
        ASSERT_EQ(r.cells.size(), modAnalysisCsv::BatchColumns().size());
        for (std::size_t c = 3; c + 1 < r.cells.size(); ++c) {
            // The significant digits: those of the mantissa after its leading zeros.
            const std::string& cell = r.cells[c];
            std::string mantissa = cell.substr(0, cell.find('e'));
            mantissa.erase(0, mantissa.find_first_not_of("-0."));
            EXPECT_LE(std::count_if(mantissa.begin(), mantissa.end(), ::isdigit), 7) << cell;
        }
    }
}

TEST(Uncertainty, ACancelAfterTheLastSampleStopsTheStatisticsAndTheSensitivity)
{
    for (const bool sensitivity : {false, true}) {
        UncertaintyInput in = activatedSludgeRun(200);
        in.sensitivity = sensitivity;
        std::atomic<bool> cancel{false};
        Analysis::RunControl control;
        control.threads = 1;
        control.cancel = &cancel;
        // Raised only once every sample is done, while the run goes on to its statistics.
        control.progress = [&cancel](std::size_t done, std::size_t total) {
            if (done == total)
                cancel = true;
        };
        const UncertaintyResult r = modUncertainty::RunUncertainty(in, control);
        EXPECT_TRUE(r.cancelled) << sensitivity;
        EXPECT_FALSE(r.finished) << sensitivity;
        EXPECT_TRUE(r.sensitivity.empty()) << sensitivity;
    }
}
