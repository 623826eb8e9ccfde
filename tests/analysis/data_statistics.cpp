// SPDX-License-Identifier: GPL-3.0-or-later
// Statistics and sampling on distributions whose figures are known by hand.
#include "analysis/modSampling.h"
#include "analysis/modStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace modStatistics;

TEST(Statistics, OneToHundred)
{
    std::vector<double> v;
    for (int i = 100; i >= 1; --i)
        v.push_back(i);
    EXPECT_DOUBLE_EQ(Mean(v), 50.5);
    // Sum of squared deviations of 1..n is n(n^2-1)/12 = 83325; divided by n-1 = 99.
    EXPECT_NEAR(StandardDeviation(v), std::sqrt(83325.0 / 99), 1e-12);
    std::sort(v.begin(), v.end());
    // Position p/100 * 99 from the first value 1.
    EXPECT_NEAR(Percentile(v, 5), 5.95, 1e-12);
    EXPECT_NEAR(Percentile(v, 25), 25.75, 1e-12);
    EXPECT_DOUBLE_EQ(Percentile(v, 50), 50.5);
    EXPECT_NEAR(Percentile(v, 95), 95.05, 1e-12);
    EXPECT_DOUBLE_EQ(Percentile(v, 100), 100);
    EXPECT_TRUE(std::isnan(Percentile(std::vector<double>{}, 50)));
}

TEST(Statistics, RanksShareTiesAndSpearmanFollowsOrderOnly)
{
    EXPECT_EQ(Ranks(std::vector<double>{30, 10, 20, 20}), (std::vector<double>{4, 1, 2.5, 2.5}));
    const std::vector<double> x = {1, 2, 3, 4, 5};
    EXPECT_DOUBLE_EQ(Spearman(x, std::vector<double>{1, 8, 27, 64, 125}), 1);
    EXPECT_DOUBLE_EQ(Spearman(x, std::vector<double>{0.5, 0.25, 0.2, 0.1, 0.01}), -1);
    // d = (0, 0, 1, -1, 0): rho = 1 - 6 * 2 / (5 * 24) = 0.9.
    EXPECT_NEAR(Spearman(x, std::vector<double>{1, 2, 4, 3, 5}), 0.9, 1e-12);
    EXPECT_TRUE(std::isnan(Spearman(x, std::vector<double>{7, 7, 7, 7, 7})));
}

TEST(Sampling, NormalQuantileMatchesTables)
{
    EXPECT_DOUBLE_EQ(modSampling::NormalQuantile(0.5), 0);
    EXPECT_NEAR(modSampling::NormalQuantile(0.975), 1.959963984540054, 1e-13);
    EXPECT_NEAR(modSampling::NormalQuantile(0.05), -1.644853626951472, 1e-13);
    EXPECT_NEAR(modSampling::NormalQuantile(1e-10), -6.361340902404056, 1e-10);
    for (double p : {1e-6, 0.01, 0.3, 0.9, 0.999999})
        EXPECT_NEAR(modSampling::NormalCdf(modSampling::NormalQuantile(p)), p, p * 1e-12);
}

TEST(Sampling, LatinHypercubeLogNormalHasItsMedianAndSpread)
{
    // Log-normal around 10 with geometric sd 2: median 10, 84.13th percentile 20, 15.87th 5.
    const Analysis::Spread spread{Analysis::Distribution::LogNormal, 2, 0};
    const std::size_t n = 20000;
    const std::vector<std::uint32_t> strata = modSampling::StrataOrder(7, 0, n);
    std::vector<double> v(n);
    for (std::size_t s = 0; s < n; ++s) {
        const double u = (strata[s] + modSampling::UnitDraw(7, s, 0)) / double(n);
        v[s] = modSampling::SpreadQuantile(spread, 10, false, u, 0, 1e38);
    }
    std::sort(v.begin(), v.end());
    EXPECT_NEAR(Percentile(v, 50), 10, 0.01);
    EXPECT_NEAR(Percentile(v, 84.1345), 20, 0.05);
    EXPECT_NEAR(Percentile(v, 15.8655), 5, 0.02);

    // Cut to 0..1, a normal around 0.95 with sd 0.1 never leaves the range.
    const Analysis::Spread fraction{Analysis::Distribution::Normal, 0.1 / 0.95, 0};
    for (double u : {0.0, 1e-9, 0.5, 0.999999, 1.0}) {
        const double x = modSampling::SpreadQuantile(fraction, 0.95, false, u, 0, 1);
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 1);
    }
}
