// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Random draws for the uncertainty runs. Every draw is a pure function of the seed, the sample,
// the input and the attempt, so a sample's values never depend on the thread that draws them or
// on the order of the samples.

#include "analysis/AnalysisRecords.h"

#include <cstdint>
#include <vector>

namespace modSampling {

// A number in (0, 1), uniform, from the stream of (seed, sample, input); attempt counts the
// draws again of the same value.
double UnitDraw(std::uint64_t seed, std::uint64_t sample, std::uint64_t input,
                std::uint32_t attempt = 0);

// Standard normal distribution: cumulative probability and its inverse (p in (0, 1)).
double NormalCdf(double z);
double NormalQuantile(double p);

// The value at cumulative probability u (0..1) of the spread around the stored value, with the
// distribution cut to [low, high] so that every u gives a value within them. For a normal spread,
// absoluteSd makes p1 the standard deviation itself (log units of logKow) rather than relative.
double SpreadQuantile(const Analysis::Spread& spread, double stored, bool absoluteSd, double u,
                      double low, double high);

// Latin hypercube strata of one input: a permutation of 0 .. samples - 1 drawn from the stream
// of (seed, input); sample s falls in stratum order[s].
std::vector<std::uint32_t> StrataOrder(std::uint64_t seed, std::uint64_t input,
                                       std::size_t samples);

} // namespace modSampling
