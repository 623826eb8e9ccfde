// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/modSampling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace modSampling {

namespace {

std::uint64_t mix(std::uint64_t x)
{
    // The finaliser of SplitMix64: every input bit reaches every output bit.
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

std::uint64_t streamBits(std::uint64_t seed, std::uint64_t sample, std::uint64_t input,
                         std::uint64_t attempt)
{
    return mix(mix(mix(mix(seed) ^ sample) ^ input) ^ attempt);
}

constexpr double Pi = 3.14159265358979323846;

} // namespace

double UnitDraw(std::uint64_t seed, std::uint64_t sample, std::uint64_t input,
                std::uint32_t attempt)
{
    const std::uint64_t bits = streamBits(seed, sample, input, attempt) >> 11; // 53 bits
    return (double(bits) + 0.5) * 0x1.0p-53;
}

double NormalCdf(double z)
{
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

double NormalQuantile(double p)
{
    if (p <= 0)
        return -std::numeric_limits<double>::infinity();
    if (p >= 1)
        return std::numeric_limits<double>::infinity();
    // Rational approximation in three regions, then one Halley step on the exact cumulative
    // probability, which leaves an error near the double's precision.
    constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                            1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                            6.680131188771972e+01, -1.328068155288572e+01};
    constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                            -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                            3.754408661907416e+00};
    constexpr double low = 0.02425;
    double x;
    if (p < low) {
        const double q = std::sqrt(-2 * std::log(p));
        x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    } else if (p <= 1 - low) {
        const double q = p - 0.5, r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
            (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
    } else {
        const double q = std::sqrt(-2 * std::log(1 - p));
        x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    }
    const double e = NormalCdf(x) - p;
    const double u = e * std::sqrt(2 * Pi) * std::exp(x * x / 2);
    return x - u / (1 + x * u / 2);
}

double SpreadQuantile(const Analysis::Spread& spread, double stored, bool absoluteSd, double u,
                      double low, double high)
{
    using Analysis::Distribution;
    switch (spread.distribution) {
    case Distribution::Fixed:
        return stored;
    case Distribution::Uniform: {
        const double a = std::max(spread.p1, low), b = std::min(spread.p2, high);
        return a + u * (b - a);
    }
    case Distribution::Normal:
    case Distribution::LogNormal:
        break;
    }
    // Both are normal in their own scale: the value itself, or its logarithm.
    const bool logScale = spread.distribution == Distribution::LogNormal;
    double mean = stored, sd = absoluteSd ? spread.p1 : spread.p1 * std::fabs(stored);
    double a = low, b = high;
    if (logScale) {
        if (stored <= 0)
            return stored; // a log-normal spread around zero keeps the value
        mean = std::log(stored);
        sd = std::log(spread.p1);
        a = low > 0 ? std::log(low) : -std::numeric_limits<double>::infinity();
        b = std::log(high);
    }
    if (sd <= 0)
        return stored;
    const double pa = NormalCdf((a - mean) / sd), pb = NormalCdf((b - mean) / sd);
    double x;
    if (pb > pa) {
        x = mean + sd * NormalQuantile(pa + u * (pb - pa));
    } else {
        // The allowed range lies far in one tail: its nearer end.
        x = std::fabs(a - mean) < std::fabs(b - mean) ? a : b;
    }
    x = std::clamp(x, a, b);
    return logScale ? std::exp(x) : x;
}

std::vector<std::uint32_t> StrataOrder(std::uint64_t seed, std::uint64_t input, std::size_t samples)
{
    std::vector<std::uint32_t> order(samples);
    std::iota(order.begin(), order.end(), 0u);
    // Fisher-Yates, each swap drawn from the input's own stream (sample slot ~0 marks it).
    for (std::size_t i = samples; i > 1; --i) {
        const std::uint64_t bits = streamBits(seed, ~std::uint64_t{0} - i, input, 0x5EED);
        const auto j = static_cast<std::size_t>(bits % i);
        std::swap(order[i - 1], order[j]);
    }
    return order;
}

} // namespace modSampling
