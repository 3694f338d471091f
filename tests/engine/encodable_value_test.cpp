/*
 * These tests pin down how the value types store, compare and print data. The map tests use keysOf
 * to check key order separately, because map equality does not look at it. The value tests build
 * one value of each main kind and ask it for other kinds, so an answer is expected only where kind
 * and accessor match. The debug text tests compare whole strings, which fixes spacing, escapes and
 * number format at once.
 */
#include "engine/encodable_value.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrix::engine {
namespace {

// Collects the keys in iteration order. Comparing two maps with == would not reveal a changed
// order, so the order tests compare this list instead.
std::vector<std::string> keysOf(const EncodableMap& map)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : map)
        keys.push_back(key);
    return keys;
}

TEST(EncodableMap, KeepsInsertionOrderAndReplacesInPlace)
{
    EncodableMap map{{"b", 1}, {"a", 2}};
    map.set("c", 3);
    // Setting an existing key changes the value but not the position: "b" stays first although it
    // is written last, and the size stays 3 instead of growing to 4.
    map.set("b", "replaced");
    EXPECT_EQ(keysOf(map), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(*map.find("b"), EncodableValue("replaced"));
    EXPECT_EQ(map.size(), 3u);

    EXPECT_TRUE(map.remove("a"));
    EXPECT_FALSE(map.remove("a"));
    EXPECT_FALSE(map.contains("a"));
    EXPECT_EQ(keysOf(map), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(map.find("missing"), nullptr);
}

TEST(EncodableMap, RepeatedKeyInInitializerKeepsFirstPositionAndLastValue)
{
    EncodableMap map{{"x", 1}, {"y", 2}, {"x", 3}};
    EXPECT_EQ(keysOf(map), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(*map.find("x"), EncodableValue(3));
}

TEST(EncodableMap, EqualityIgnoresOrderButNotContent)
{
    const EncodableMap map{{"x", 812.5}, {"y", 430.25}};
    EXPECT_EQ(map, (EncodableMap{{"y", 430.25}, {"x", 812.5}}));
    // Each unequal map differs in one way only: a value, a key, a missing entry, then an extra
    // entry. The last two catch a comparison that walks just one side's entries.
    EXPECT_NE(map, (EncodableMap{{"x", 812.5}, {"y", 430.0}}));
    EXPECT_NE(map, (EncodableMap{{"x", 812.5}, {"z", 430.25}}));
    EXPECT_NE(map, (EncodableMap{{"x", 812.5}}));
    EXPECT_NE(map, (EncodableMap{{"x", 812.5}, {"y", 430.25}, {"z", 1}}));
}

TEST(EncodableMap, FromDistinctEntriesRefusesRepeatedKeys)
{
    auto map = EncodableMap::fromDistinctEntries({{"a", 1}, {"b", 2}});
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(keysOf(*map), (std::vector<std::string>{"a", "b"}));
    // Unlike the initializer list above, where the last value wins, a repeated key here yields an
    // empty optional, even when the two "a" entries are not adjacent.
    EXPECT_FALSE(EncodableMap::fromDistinctEntries({{"a", 1}, {"b", 2}, {"a", 3}}).has_value());
}

TEST(EncodableValue, TypedViewsAnswerOnlyForTheirKind)
{
    const EncodableValue null;
    const EncodableValue boolean(true);
    const EncodableValue small(int32_t{-7});
    // 2^40 does not fit in 32 bits, so this value needs the wide integer form, while -7 is stored
    // from an int32_t. toInt() answers for both widths as int64_t.
    const EncodableValue big(int64_t{1} << 40);
    const EncodableValue real(2.5);
    const EncodableValue text("moveMouse");
    const EncodableValue list(EncodableList{1, 2});
    const EncodableValue map(EncodableMap{{"k", 1}});

    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(boolean.toBool(), true);
    EXPECT_EQ(small.toInt(), -7);
    EXPECT_EQ(big.toInt(), int64_t{1} << 40);
    EXPECT_TRUE(small.isInt() && big.isInt());
    EXPECT_EQ(real.toDouble(), 2.5);
    // The pointer views return null for the wrong kind, so each is asserted before it is
    // dereferenced; a failed ASSERT leaves the test.
    ASSERT_NE(text.toString(), nullptr);
    EXPECT_EQ(*text.toString(), "moveMouse");
    ASSERT_NE(list.toList(), nullptr);
    EXPECT_EQ(list.toList()->size(), 2u);
    ASSERT_NE(map.toMap(), nullptr);
    EXPECT_TRUE(map.toMap()->contains("k"));

    // No silent conversions between kinds.
    EXPECT_FALSE(real.toInt().has_value());
    EXPECT_FALSE(small.toDouble().has_value());
    EXPECT_FALSE(small.toBool().has_value());
    EXPECT_FALSE(null.toBool().has_value());
    EXPECT_EQ(boolean.toString(), nullptr);
    EXPECT_EQ(text.toList(), nullptr);
    EXPECT_EQ(list.toMap(), nullptr);
    EXPECT_FALSE(real.isInt());
}

TEST(EncodableValue, StringLiteralIsAString)
{
    // In C++ a string literal converts to bool more readily than to std::string, because pointer
    // to bool is a built-in conversion. This guards against "x" being stored as true.
    EXPECT_TRUE(EncodableValue("x").isString());
}

TEST(EncodableValue, IntegersCompareByValueAcrossWidthsButNeverEqualDoubles)
{
    EXPECT_EQ(EncodableValue(int32_t{5}), EncodableValue(int64_t{5}));
    EXPECT_NE(EncodableValue(int32_t{5}), EncodableValue(int64_t{6}));
    EXPECT_NE(EncodableValue(5), EncodableValue(5.0));
    EXPECT_NE(EncodableValue(1), EncodableValue(true));
    EXPECT_NE(EncodableValue(), EncodableValue(0));
    // Width is ignored inside containers too, so a list or map that has been rebuilt with another
    // integer width still compares equal.
    EXPECT_EQ(EncodableValue(EncodableList{int32_t{1}}), EncodableValue(EncodableList{int64_t{1}}));
    EXPECT_EQ(EncodableValue(EncodableMap{{"a", int64_t{2}}}), EncodableValue(EncodableMap{{"a", int32_t{2}}}));
}

TEST(DebugString, WritesJsonLikeText)
{
    // The whole double prints as 1.0 and the integer as 3, so the text keeps the two kinds apart.
    // Typed byte, integer and double vectors print like ordinary lists.
    const EncodableValue value(EncodableMap{
        {"x", 812.5},
        {"n", 3},
        {"whole", 1.0},
        {"s", "a\"b\\c\n"},
        {"l", EncodableList{1, EncodableValue(), true, false}},
        {"bytes", std::vector<uint8_t>{1, 255}},
        {"ints", std::vector<int64_t>{-1, int64_t{1} << 40}},
        {"reals", std::vector<double>{0.5}},
        {"empty", EncodableMap{}},
    });
    EXPECT_EQ(toDebugString(value),
              "{\"x\": 812.5, \"n\": 3, \"whole\": 1.0, \"s\": \"a\\\"b\\\\c\\n\", "
              "\"l\": [1, null, true, false], \"bytes\": [1, 255], \"ints\": [-1, 1099511627776], "
              "\"reals\": [0.5], \"empty\": {}}");
}

TEST(DebugString, SpecialDoublesAndControlCharacters)
{
    EXPECT_EQ(toDebugString(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(toDebugString(-std::numeric_limits<double>::infinity()), "-Infinity");
    EXPECT_EQ(toDebugString(1e300), "1e+300");
    EXPECT_EQ(toDebugString(std::string("\x01", 1)), "\"\\u0001\"");
}

}  // namespace
}  // namespace tavrix::engine
