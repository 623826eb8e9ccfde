// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Statistics of a sample: mean, standard deviation, percentiles, ranks and the Spearman rank
// correlation.

#include <span>
#include <vector>

namespace modStatistics {

double Mean(std::span<const double> values);
// Sample standard deviation (divisor n - 1); 0 for fewer than two values.
double StandardDeviation(std::span<const double> values);

// The p-th percentile (0..100) of values sorted in ascending order, interpolated linearly
// between the closest ranks: position p/100 * (n - 1) from the first value. NaN when empty.
double Percentile(std::span<const double> sorted, double p);

// Ranks 1..n of the values; tied values share the mean of their ranks.
std::vector<double> Ranks(std::span<const double> values);

// Pearson correlation of two equally long series; NaN when either does not vary.
double Correlation(std::span<const double> x, std::span<const double> y);

// Spearman rank correlation: the Pearson correlation of the ranks.
double Spearman(std::span<const double> x, std::span<const double> y);

} // namespace modStatistics
