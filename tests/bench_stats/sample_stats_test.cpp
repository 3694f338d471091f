// The measuring programs' percentiles and medians, on small known sets.

#include "bench/sample_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using tavrix::bench::median;
using tavrix::bench::percentile;

namespace {

std::vector<double> oneToHundred()
{
    std::vector<double> values(100);
    std::iota(values.rbegin(), values.rend(), 1.0);  // unsorted on purpose: 100 down to 1
    return values;
}

TEST(SampleStats, PercentileByNearestRank)
{
    struct Case {
        std::vector<double> samples;
        double p;
        double expected;
    };
    const Case cases[] = {
        {oneToHundred(), 50, 50},
        {oneToHundred(), 99, 99},
        {oneToHundred(), 99.5, 100},
        {oneToHundred(), 100, 100},
        {oneToHundred(), 0.5, 1},
        {{3, 1, 2}, 50, 2},
        {{3, 1, 2}, 99, 3},
        {{10, 20}, 50, 10},  // the lower of two: at least half are <= 10
        {{10, 20}, 51, 20},
        {{7}, 1, 7},
        {{7}, 99, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(percentile(c.samples, c.p), c.expected) << "p" << c.p << " of " << c.samples.size();
}

TEST(SampleStats, MedianOfOddAndEvenCounts)
{
    EXPECT_EQ(median({5, 1, 3}), 3);
    EXPECT_EQ(median({4, 1, 3, 2}), 2.5);
    EXPECT_EQ(median({9}), 9);
}

TEST(SampleStats, NoSamplesOrNoSuchPercentileGiveNaN)
{
    EXPECT_TRUE(std::isnan(percentile({}, 50)));
    EXPECT_TRUE(std::isnan(median({})));
    EXPECT_TRUE(std::isnan(percentile({1, 2}, 0)));
    EXPECT_TRUE(std::isnan(percentile({1, 2}, 101)));
}

}  // namespace
