#pragma once
// Order statistics over the samples the measuring programs collect.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tavrix::bench {

// The p-th percentile (0 < p <= 100) by nearest rank: the smallest sample
// that at least p % of the samples do not exceed. NaN without samples.
inline double percentile(std::vector<double> samples, double p)
{
    if (samples.empty() || !(p > 0 && p <= 100))
        return std::numeric_limits<double>::quiet_NaN();
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<size_t>(std::ceil(p / 100.0 * double(samples.size())));
    return samples[std::max<size_t>(rank, 1) - 1];
}

// The middle sample, or the mean of the two middle ones. NaN without samples.
inline double median(std::vector<double> samples)
{
    if (samples.empty())
        return std::numeric_limits<double>::quiet_NaN();
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

}  // namespace tavrix::bench
