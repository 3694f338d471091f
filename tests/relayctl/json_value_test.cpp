// JSON text <-> channel values: number kinds survive, bad text is refused.

#include "tools/relayctl/json_value.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavrix;
using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;

namespace {

TEST(ParseJson, NumbersKeepTheirKind)
{
    struct Case {
        const char* text;
        EncodableValue value;
    };
    const Case cases[] = {
        {"1", int32_t{1}},
        {"1.0", 1.0},
        {"-0", int32_t{0}},
        {"1e3", 1000.0},
        {"2147483648", int64_t{2147483648}},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", 9223372036854775808.0},
        {"1e400", std::numeric_limits<double>::infinity()},
        {"-1e-400", -0.0},
        {"Infinity", std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        const auto r = tools::parseJson(c.text);
        ASSERT_TRUE(r.ok) << c.text << ": " << r.error;
        EXPECT_EQ(r.value, c.value) << c.text;
    }
    EXPECT_TRUE(std::isnan(*tools::parseJson("NaN").value.toDouble()));
}

TEST(ParseJson, Structures)
{
    const auto r = tools::parseJson(
        R"( {"x": 1, "y": 2.5, "m": ["cmd", "Shift"], "n": null, "b": false, "s": "a\"\u00e9\ud83d\ude00"} )");
    ASSERT_TRUE(r.ok) << r.error;
    const EncodableValue expected = EncodableMap{{"x", 1},
                                                 {"y", 2.5},
                                                 {"m", EncodableList{"cmd", "Shift"}},
                                                 {"n", EncodableValue()},
                                                 {"b", false},
                                                 {"s", "a\"\xc3\xa9\xf0\x9f\x98\x80"}};
    EXPECT_EQ(r.value, expected);
}

TEST(ParseJson, RefusesBadText)
{
    for (const char* text : {"", "{", "[1,]", "{\"x\" 1}", "01", "1.", "1e", "\"open", "\"\\ud800\"", "{1: 2}", "tru",
                             "[1] 2", "\"tab\there\"", "-", "+1"}) {
        const auto r = tools::parseJson(text);
        EXPECT_FALSE(r.ok) << text;
        EXPECT_NE(r.error.find("offset"), std::string::npos) << text;
    }
    EXPECT_FALSE(tools::parseJson(std::string(1000, '[')).ok);  // too deep, not a crash
}

TEST(ToJson, RoundTripsThroughTheParser)
{
    const EncodableValue value = EncodableMap{{"displayId", int64_t{4294967295}},
                                              {"x", 1.0},
                                              {"y", -0.5},
                                              {"big", 1e300},
                                              {"list", EncodableList{1, "two\n", true, EncodableValue()}}};
    const std::string text = tools::toJson(value);
    EXPECT_NE(text.find("\"x\":1.0"), std::string::npos) << text;
    const auto back = tools::parseJson(text);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.value, value);
}

}  // namespace
