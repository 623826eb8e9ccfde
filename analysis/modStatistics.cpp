// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/modStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace modStatistics {

double Mean(std::span<const double> values)
{
    if (values.empty())
        return std::numeric_limits<double>::quiet_NaN();
    return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size());
}

double StandardDeviation(std::span<const double> values)
{
    if (values.size() < 2)
        return 0;
    const double mean = Mean(values);
    double sum = 0;
    for (double v : values)
        sum += (v - mean) * (v - mean);
    return std::sqrt(sum / double(values.size() - 1));
}

double Percentile(std::span<const double> sorted, double p)
{
    if (sorted.empty())
        return std::numeric_limits<double>::quiet_NaN();
    const double position = p / 100 * double(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    if (below + 1 >= sorted.size())
        return sorted.back();
    const double fraction = position - double(below);
    return sorted[below] + fraction * (sorted[below + 1] - sorted[below]);
}

std::vector<double> Ranks(std::span<const double> values)
{
    const std::size_t n = values.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&values](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::vector<double> ranks(n);
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && values[order[j]] == values[order[i]])
            ++j;
        const double shared = (double(i) + double(j - 1)) / 2 + 1; // mean of ranks i+1 .. j
        for (std::size_t k = i; k < j; ++k)
            ranks[order[k]] = shared;
        i = j;
    }
    return ranks;
}

double Correlation(std::span<const double> x, std::span<const double> y)
{
    const double mx = Mean(x), my = Mean(y);
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double dx = x[i] - mx, dy = y[i] - my;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    if (sxx == 0 || syy == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return sxy / std::sqrt(sxx * syy);
}

double Spearman(std::span<const double> x, std::span<const double> y)
{
    const std::vector<double> rx = Ranks(x), ry = Ranks(y);
    return Correlation(rx, ry);
}

} // namespace modStatistics
