/*
 * Checks compareVersions against two tables of version pairs, each with the result it must give. A
 * single parameterised test body serves both tables and compares each pair in both directions, so
 * adding a case takes only one new row.
 */
#include "App/update/version_compare.h"

#include <gtest/gtest.h>

using tavrix::update::compareVersions;

// The expected value is 1 when a is newer, -1 when b is, and 0 when they count as the same
// version.
struct VersionCase {
    const char* a;
    const char* b;
    int expected;
};

class VersionCompare : public ::testing::TestWithParam<VersionCase> { };

TEST_P(VersionCompare, OrdersAsPeopleReadThem)
{
    const VersionCase& c = GetParam();
    EXPECT_EQ(compareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // Swapping the arguments must flip the sign, while equal versions stay at 0.
    EXPECT_EQ(compareVersions(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
}

// Parts compare as numbers, so 1.10 is newer than 1.9 because 10 is more than 9. Missing parts
// count as zero, which makes 1.0 equal to 1.0.0.
INSTANTIATE_TEST_SUITE_P(Table, VersionCompare,
                         ::testing::Values(VersionCase{"1.10", "1.9", 1}, VersionCase{"1.0", "1.0.0", 0},
                                           VersionCase{"1.0.0", "1.0.1", -1}, VersionCase{"2", "1.99.99", 1},
                                           VersionCase{"1.2.0", "1.2", 0}, VersionCase{"1.0.10", "1.0.9", 1},
                                           VersionCase{"2b", "2a", 1}, VersionCase{" 1.1 ", "1.1", 0},
                                           VersionCase{"0.9", "1.0", -1}));

// Semantic versions: a pre-release before its release, a leading "v", build
// metadata ignored, numbers of any length.
INSTANTIATE_TEST_SUITE_P(
    SemanticVersions, VersionCompare,
    ::testing::Values(VersionCase{"1.2.0-beta", "1.2.0", -1}, VersionCase{"1.2.0-beta", "1.1.9", 1},
                      VersionCase{"1.2-rc.1", "1.2.0", -1}, VersionCase{"1.0.0-alpha", "1.0.0-alpha.1", -1},
                      VersionCase{"1.0.0-alpha.1", "1.0.0-alpha.beta", -1},
                      VersionCase{"1.0.0-beta.2", "1.0.0-beta.11", -1}, VersionCase{"1.0.0-beta.11", "1.0.0-rc.1", -1},
                      VersionCase{"v1.2.0", "1.2.0", 0}, VersionCase{"V2.0", "1.9", 1},
                      VersionCase{"v1.2.0", "1.10", -1}, VersionCase{"1.2.0+build.7", "1.2.0", 0},
                      VersionCase{"1.2.0-beta+exp", "1.2.0-beta", 0},
                      VersionCase{"99999999999999999999999.0", "1.0", 1}, VersionCase{"1.007", "1.7", 0}));
