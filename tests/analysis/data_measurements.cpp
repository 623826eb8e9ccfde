// SPDX-License-Identifier: GPL-3.0-or-later
// The fit to measured removals: samples made with the model from known half-lives and Kd, and
// the statistics of a validation worked out by hand.
#include "analysis/modMeasurements.h"

#include "tests/support/SampleSimulations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace modMeasurements;

namespace {

// A sample made with the model: the chemical's half-lives times factor (and Kd), at the
// temperature, its removal shifted by noise percentage points.
Sample synthetic(const ChemicalRecord& chemical, const PlantRecord& plant, double factor,
                 std::optional<double> kd, std::optional<double> temperature, double noise = 0,
                 bool withSludge = false)
{
    Sample s;
    s.label = "synthetic";
    s.temperature_C = temperature;
    const Result<Computed> c = Compute(Scaled(chemical, factor, kd), plant, s);
    EXPECT_TRUE(c.ok()) << c.message();
    s.removal_pct = c->removal_pct + noise;
    if (withSludge)
        s.sludge_mgkgVSS = c->sludgeSolids;
    return s;
}

} // namespace

TEST(MeasurementsFit, RecoversTheHalfLifeFactorOfSamplesAtTheirTemperatures)
{
    const ChemicalRecord chemical =
        Samples::typeOneChemical(Samples::DegradingEverywhereHalfLives_h);
    const PlantRecord plant = Samples::activatedSludge();
    const double truth = 3.7;
    const std::vector<Sample> samples = {synthetic(chemical, plant, truth, {}, 12.0),
                                         synthetic(chemical, plant, truth, {}, 20.0),
                                         synthetic(chemical, plant, truth, {}, std::nullopt)};
    const FitResult fit = Fit(chemical, plant, samples);
    ASSERT_TRUE(fit.pooled);
    for (const SampleFit& s : fit.samples) {
        ASSERT_TRUE(s.fitted) << s.note;
        EXPECT_NEAR(s.factor, truth, 1e-5 * truth);
        EXPECT_NEAR(s.aerationHalfLife_h, 8 * s.factor, 1e-9 * s.factor);
    }
    EXPECT_DOUBLE_EQ(fit.samples[0].temperature_C, 12.0);
    EXPECT_NEAR(fit.factor.value, truth, 1e-5 * truth);
    ASSERT_TRUE(fit.factor.low && fit.factor.high);
    EXPECT_LE(*fit.factor.low, truth);
    EXPECT_GE(*fit.factor.high, truth);
    EXPECT_LT(fit.rms_pp, 1e-3);
}

TEST(MeasurementsFit, RecoversKdFromTheSolidsAndPoolsNoisySamplesWithAnInterval)
{
    const ChemicalRecord chemical =
        Samples::typeOneChemical(Samples::DegradingEverywhereHalfLives_h);
    const PlantRecord plant = Samples::activatedSludge();
    const Sample exact = synthetic(chemical, plant, 0.4, 800.0, 15.0, 0, true);
    const FitResult one = Fit(chemical, plant, {exact});
    ASSERT_TRUE(one.samples[0].fitted) << one.samples[0].note;
    ASSERT_TRUE(one.samples[0].kd);
    EXPECT_NEAR(*one.samples[0].kd, 800, 1e-5 * 800);
    EXPECT_NEAR(one.samples[0].factor, 0.4, 1e-5 * 0.4);
    // One sample: the pooled value has no interval, and says so.
    EXPECT_FALSE(one.factor.low);
    EXPECT_NE(one.note.find("no interval"), std::string::npos);

    // Noise of a few points on the removal: the interval holds the true factor.
    std::vector<Sample> noisy;
    for (double noise : {-3.0, 2.0, 1.0, -1.5, 2.5})
        noisy.push_back(synthetic(chemical, plant, 2.0, {}, 18.0, noise));
    const FitResult fit = Fit(chemical, plant, noisy);
    ASSERT_EQ(fit.factor.samples, 5u);
    EXPECT_LT(*fit.factor.low, 2.0);
    EXPECT_GT(*fit.factor.high, 2.0);
    EXPECT_GT(fit.rms_pp, 1.0);
}

TEST(MeasurementsFit, RemovalsThePlantCannotGiveAreReportedWithTheirBounds)
{
    const ChemicalRecord chemical =
        Samples::typeOneChemical(Samples::DegradingEverywhereHalfLives_h);
    const PlantRecord plant = Samples::activatedSludge();
    Sample none = synthetic(chemical, plant, 1, {}, {});
    ChemicalRecord stable = chemical;
    stable.HalfLife_h.fill(NoDegradation_h);
    const double floor = Compute(stable, plant, none)->removal_pct;
    ASSERT_GT(floor, 1);
    std::vector<Sample> samples(3, none);
    samples[0].removal_pct = floor / 2; // below what the plant removes without biodegradation
    samples[1].removal_pct = 100;       // above what the fastest biodegradation gives
    samples[2].removal_pct = -12;       // negative: kept, never fitted
    const FitResult fit = Fit(chemical, plant, samples);
    EXPECT_FALSE(fit.pooled);
    for (const SampleFit& s : fit.samples)
        EXPECT_FALSE(s.fitted);
    const std::string& low = fit.samples[0].note;
    EXPECT_NE(low.find("without any biodegradation the plant already removes"), std::string::npos)
        << low;
    EXPECT_NE(low.find("at most"), std::string::npos) << low;
    EXPECT_NE(low.find("cannot be fitted: check the sample"), std::string::npos) << low;
    EXPECT_NE(fit.samples[1].note.find("cannot be fitted"), std::string::npos);
    EXPECT_EQ(fit.samples[2].note, "a negative removal cannot be fitted");
}

TEST(MeasurementsFit, AReadyTestChemicalIsFittedOnTheHalfLivesOfItsRow)
{
    const ChemicalRecord chemical = Samples::typeThreeReadyTest();
    const PlantRecord plant = Samples::activatedSludge();
    const Sample s = synthetic(chemical, plant, 5, {}, {});
    const FitResult fit = Fit(chemical, plant, {s});
    ASSERT_TRUE(fit.pooled) << fit.samples[0].note;
    EXPECT_NEAR(fit.factor.value, 5, 5e-5);
    const ChemicalRecord fitted = FittedChemical(chemical, fit);
    EXPECT_EQ(fitted.UseReadyTest, VbFalse);
    const TypeArray row = modFendraCalcs::ReadyTestRow(chemical.ReadyTestValue);
    EXPECT_NEAR(fitted.HalfLife_h[TankAeration], row[TankAeration] * fit.factor.value, 1e-4);
}

TEST(MeasurementsStatistics, StudentQuantilesAndTheSummaryOfSixRowsByHand)
{
    // Tables of Student's t, 97.5th percentile.
    for (const auto& [df, t] : {std::pair{1, 12.7062}, {2, 4.3027}, {5, 2.5706}, {30, 2.0423}})
        EXPECT_NEAR(StudentT975(df), t, 1e-4) << df;
    const std::vector<double> measured = {90, 80, 70, 60, 50, 40};
    const std::vector<double> predicted = {95, 70, 72, 85, 49, 10};
    // Differences 5, -10, 2, 25, -1, -30: mean -9/6, squares 25+100+4+625+1+900 = 1655.
    const std::vector<double> ratios = {0.5, 2.5, 3.5};
    const Summary s = Summarise(predicted, measured, ratios);
    EXPECT_EQ(s.n, 6u);
    EXPECT_NEAR(s.meanDifference_pp, -1.5, 1e-12);
    EXPECT_NEAR(s.rmsDifference_pp, std::sqrt(1655.0 / 6), 1e-12);
    EXPECT_NEAR(s.within10, 4.0 / 6, 1e-12);
    EXPECT_NEAR(s.within20, 4.0 / 6, 1e-12);
    EXPECT_EQ(s.effluents, 3u);
    EXPECT_NEAR(s.withinFactor2, 1.0 / 3, 1e-12);
    EXPECT_NEAR(s.withinFactor3, 2.0 / 3, 1e-12);
    // Ranks of measured 6..1, of predicted 6,3,4,5,2,1: d = 0,2,0,-2,0,0, sum d^2 = 8;
    // rho = 1 - 6 * 8 / (6 * 35).
    EXPECT_NEAR(s.spearman, 1 - 48.0 / 210, 1e-12);
    // Geometric mean of 1, 4, 16 is 4; sd of the logarithms is ln 4.
    const Pooled g = GeometricMean(std::vector<double>{1, 4, 16});
    EXPECT_NEAR(g.value, 4, 1e-12);
    EXPECT_NEAR(std::log(*g.high / g.value), StudentT975(2) * std::log(4.0) / std::sqrt(3.0), 1e-9);
}
