// Argument conversion rules: numbers convert only when exactly representable,
// required keys must be present and non-null, optional arguments fall back.

#include "input_relay/dispatch/method_arguments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavrix::input_relay;
using tavrix::engine::EncodableList;
using tavrix::engine::EncodableMap;
using tavrix::engine::EncodableValue;

namespace {

struct NumberCase {
    const char* name;
    EncodableValue value;
    std::optional<double> asDouble;
    std::optional<int64_t> asInteger;
};

class ExactConversion : public ::testing::TestWithParam<NumberCase> { };

TEST_P(ExactConversion, ConvertsOnlyWithoutChangingTheValue)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(exactDouble(c.value), c.asDouble);
    EXPECT_EQ(exactInteger(c.value), c.asInteger);
}

constexpr int64_t kTwoTo53 = int64_t{1} << 53;

INSTANTIATE_TEST_SUITE_P(
    Numbers, ExactConversion,
    ::testing::Values(NumberCase{"int32", EncodableValue(int32_t{7}), 7.0, 7},
                      NumberCase{"int64", EncodableValue(int64_t{-5000000000}), -5000000000.0, -5000000000},
                      NumberCase{"integralDouble", EncodableValue(3.0), 3.0, 3},
                      NumberCase{"negativeZero", EncodableValue(-0.0), -0.0, 0},
                      NumberCase{"fraction", EncodableValue(2.5), 2.5, std::nullopt},
                      NumberCase{"tinyFraction", EncodableValue(1.0000000001), 1.0000000001, std::nullopt},
                      NumberCase{"twoTo53", EncodableValue(kTwoTo53), static_cast<double>(kTwoTo53), kTwoTo53},
                      NumberCase{"twoTo53PlusOne", EncodableValue(kTwoTo53 + 1), std::nullopt, kTwoTo53 + 1},
                      NumberCase{"int64Max", EncodableValue(std::numeric_limits<int64_t>::max()), std::nullopt,
                                 std::numeric_limits<int64_t>::max()},
                      NumberCase{"twoTo63Double", EncodableValue(9223372036854775808.0), 9223372036854775808.0,
                                 std::nullopt},
                      NumberCase{"minusTwoTo63Double", EncodableValue(-9223372036854775808.0), -9223372036854775808.0,
                                 std::numeric_limits<int64_t>::min()},
                      NumberCase{"infinity", EncodableValue(std::numeric_limits<double>::infinity()),
                                 std::numeric_limits<double>::infinity(), std::nullopt},
                      NumberCase{"boolIsNotANumber", EncodableValue(true), std::nullopt, std::nullopt},
                      NumberCase{"stringIsNotANumber", EncodableValue("1"), std::nullopt, std::nullopt},
                      NumberCase{"nullIsNotANumber", EncodableValue(), std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExactConversionNaN, NaNIsADoubleButNoInteger)
{
    const EncodableValue nan(std::nan(""));
    ASSERT_TRUE(exactDouble(nan).has_value());
    EXPECT_TRUE(std::isnan(*exactDouble(nan)));
    EXPECT_FALSE(exactInteger(nan).has_value());
}

const ArgRule kPointSpec[] = {{"x", ArgType::number}, {"y", ArgType::number}};

TEST(MethodArguments, RequiredKeysMustBePresentAndNonNull)
{
    EXPECT_TRUE(MethodArguments::convert(EncodableMap{{"x", 1.0}, {"y", 2}}, kPointSpec).has_value());
    EXPECT_FALSE(MethodArguments::convert(EncodableMap{{"x", 1.0}}, kPointSpec).has_value());
    EXPECT_FALSE(MethodArguments::convert(EncodableMap{{"x", 1.0}, {"y", EncodableValue()}}, kPointSpec).has_value());
    EXPECT_FALSE(MethodArguments::convert(EncodableMap{{"x", 1.0}, {"Y", 2.0}}, kPointSpec).has_value());
    EXPECT_FALSE(MethodArguments::convert(EncodableList{1.0, 2.0}, kPointSpec).has_value());
    EXPECT_FALSE(MethodArguments::convert(EncodableValue(), kPointSpec).has_value());
}

TEST(MethodArguments, IntegersArriveAsDoublesAndKeepTheirValue)
{
    const auto args = MethodArguments::convert(EncodableMap{{"x", int32_t{10}}, {"y", int64_t{-20}}}, kPointSpec);
    ASSERT_TRUE(args);
    EXPECT_EQ(args->point("x", "y"), QPointF(10, -20));
}

struct RangeCase {
    const char* name;
    ArgType type;
    EncodableValue value;
    bool accepted;
};

class RangedInteger : public ::testing::TestWithParam<RangeCase> { };

TEST_P(RangedInteger, AcceptsOnlyValuesInRange)
{
    const RangeCase& c = GetParam();
    const ArgRule rule[] = {{"v", c.type}};
    EXPECT_EQ(MethodArguments::convert(EncodableMap{{"v", c.value}}, rule).has_value(), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, RangedInteger,
    ::testing::Values(RangeCase{"displayIdZero", ArgType::displayId, int32_t{0}, true},
                      RangeCase{"displayIdMax", ArgType::displayId, int64_t{4294967295}, true},
                      RangeCase{"displayIdTooLarge", ArgType::displayId, int64_t{4294967296}, false},
                      RangeCase{"displayIdNegative", ArgType::displayId, int32_t{-1}, false},
                      RangeCase{"displayIdIntegralDouble", ArgType::displayId, 2.0, true},
                      RangeCase{"displayIdFraction", ArgType::displayId, 2.5, false},
                      RangeCase{"keyCodeMax", ArgType::keyCode, int32_t{65535}, true},
                      RangeCase{"keyCodeTooLarge", ArgType::keyCode, int32_t{65536}, false},
                      RangeCase{"keyCodeNegative", ArgType::keyCode, int32_t{-1}, false},
                      RangeCase{"textList", ArgType::textList, EncodableList{"cmd", "shift"}, true},
                      RangeCase{"emptyTextList", ArgType::textList, EncodableList{}, true},
                      RangeCase{"textListWithNumber", ArgType::textList, EncodableList{"cmd", 1}, false},
                      RangeCase{"textListNotAList", ArgType::textList, "cmd", false},
                      RangeCase{"text", ArgType::text, "up", true},
                      RangeCase{"textNotAString", ArgType::text, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MethodArguments, DisplayIdKeepsTheFullUnsignedRange)
{
    const ArgRule rule[] = {{"displayId", ArgType::displayId}};
    const auto args = MethodArguments::convert(EncodableMap{{"displayId", int64_t{4294967295}}}, rule);
    ASSERT_TRUE(args);
    EXPECT_EQ(args->displayId(), 4294967295u);
}

TEST(MethodArguments, OptionalRefreshRateAndPreferHiDPI)
{
    const ArgRule none[] = {{"displayId", ArgType::displayId}};
    auto with = [&](EncodableMap m) {
        m.set("displayId", 1);
        return *MethodArguments::convert(m, none);
    };
    EXPECT_EQ(with({}).refreshRate(), std::nullopt);
    EXPECT_EQ(with({{"refreshRate", EncodableValue()}}).refreshRate(), std::nullopt);
    EXPECT_EQ(with({{"refreshRate", "60"}}).refreshRate(), std::nullopt);
    EXPECT_EQ(with({{"refreshRate", 60}}).refreshRate(), 60.0);
    EXPECT_EQ(with({{"refreshRate", 59.94}}).refreshRate(), 59.94);

    EXPECT_TRUE(with({}).preferHiDPI());
    EXPECT_TRUE(with({{"preferHiDPI", 0}}).preferHiDPI());
    EXPECT_TRUE(with({{"preferHiDPI", "false"}}).preferHiDPI());
    EXPECT_TRUE(with({{"preferHiDPI", true}}).preferHiDPI());
    EXPECT_FALSE(with({{"preferHiDPI", false}}).preferHiDPI());
}

}  // namespace
