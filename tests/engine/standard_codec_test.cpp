#include "engine/standard_codec.h"

#include "test_bytes.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrix::engine {
namespace {

using test::bytesFromHex;
using test::hex;

const StandardMessageCodec& codec()
{
    return StandardMessageCodec::instance();
}

EncodableValue roundTrip(const EncodableValue& value)
{
    return codec().decode(codec().encode(value));
}

struct WireCase {
    const char* name;
    EncodableValue value;
    const char* bytes;
};

void PrintTo(const WireCase& c, std::ostream* os)
{
    *os << c.name;
}

class WireFormat : public ::testing::TestWithParam<WireCase> { };

TEST_P(WireFormat, EncodesToExactBytesAndDecodesBack)
{
    const WireCase& c = GetParam();
    EXPECT_EQ(hex(codec().encode(c.value)), c.bytes);
    EXPECT_EQ(codec().decode(bytesFromHex(c.bytes)), c.value);
}

// Padding is counted from the start of the buffer: a float64 or a typed
// list's elements start at a multiple of their width.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, WireFormat,
    ::testing::Values(
        WireCase{"null", EncodableValue(), "00"}, WireCase{"true", EncodableValue(true), "01"},
        WireCase{"false", EncodableValue(false), "02"}, WireCase{"int32", EncodableValue(int32_t{5}), "03 05 00 00 00"},
        WireCase{"int32_negative", EncodableValue(int32_t{-1}), "03 ff ff ff ff"},
        WireCase{"int64_fitting_int32", EncodableValue(int64_t{7}), "03 07 00 00 00"},
        WireCase{"int64_at_int32_min", EncodableValue(int64_t{std::numeric_limits<int32_t>::min()}), "03 00 00 00 80"},
        WireCase{"int64_above_int32", EncodableValue(int64_t{2147483648LL}), "04 00 00 00 80 00 00 00 00"},
        WireCase{"int64_below_int32", EncodableValue(int64_t{-2147483649LL}), "04 ff ff ff 7f ff ff ff ff"},
        WireCase{"float64", EncodableValue(1.0), "06 00 00 00 00 00 00 00 00 00 00 00 00 00 f0 3f"},
        WireCase{"float64_negative_zero", EncodableValue(-0.0), "06 00 00 00 00 00 00 00 00 00 00 00 00 00 00 80"},
        WireCase{"string", EncodableValue("hi"), "07 02 68 69"}, WireCase{"string_empty", EncodableValue(""), "07 00"},
        WireCase{"string_utf8", EncodableValue("\xc3\xa9"), "07 02 c3 a9"},
        WireCase{"uint8_list", EncodableValue(std::vector<uint8_t>{1, 2, 255}), "08 03 01 02 ff"},
        WireCase{"uint8_list_empty", EncodableValue(std::vector<uint8_t>{}), "08 00"},
        WireCase{"int32_list", EncodableValue(std::vector<int32_t>{1, -1}), "09 02 00 00 01 00 00 00 ff ff ff ff"},
        WireCase{"int32_list_empty", EncodableValue(std::vector<int32_t>{}), "09 00 00 00"},
        WireCase{"int64_list", EncodableValue(std::vector<int64_t>{1}),
                 "0a 01 00 00 00 00 00 00 01 00 00 00 00 00 00 00"},
        WireCase{"float64_list", EncodableValue(std::vector<double>{0.5}),
                 "0b 01 00 00 00 00 00 00 00 00 00 00 00 00 e0 3f"},
        WireCase{"list", EncodableValue(EncodableList{1, "a"}), "0c 02 03 01 00 00 00 07 01 61"},
        WireCase{"list_empty", EncodableValue(EncodableList{}), "0c 00"},
        WireCase{"map", EncodableValue(EncodableMap{{"a", EncodableValue()}}), "0d 01 07 01 61 00"},
        WireCase{"map_empty", EncodableValue(EncodableMap{}), "0d 00"},
        WireCase{"float64_padded_inside_list", EncodableValue(EncodableList{true, 1.5}),
                 "0c 02 01 06 00 00 00 00 00 00 00 00 00 00 f8 3f"},
        WireCase{"float64_already_aligned", EncodableValue(EncodableList{"abc", 2.0}),
                 "0c 02 07 03 61 62 63 06 00 00 00 00 00 00 00 40"},
        WireCase{"int32_list_aligned_inside_map", EncodableValue(EncodableMap{{"k", std::vector<int32_t>{2}}}),
                 "0d 01 07 01 6b 09 01 00 02 00 00 00"},
        WireCase{"nested", EncodableValue(EncodableMap{{"l", EncodableList{EncodableMap{{"m", false}}}}}),
                 "0d 01 07 01 6c 0c 01 0d 01 07 01 6d 02"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
    size_t size;
    const char* prefix;  // type tag and size bytes
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.size;
}

class SizePrefix : public ::testing::TestWithParam<SizeCase> { };

TEST_P(SizePrefix, StringUsesTheShortestSizeForm)
{
    const SizeCase& c = GetParam();
    const std::string text(c.size, 'z');
    const ByteBuffer bytes = codec().encode(text);
    const ByteBuffer prefix = bytesFromHex(c.prefix);
    ASSERT_EQ(bytes.size(), prefix.size() + c.size);
    EXPECT_EQ(hex(ByteBuffer(bytes.begin(), bytes.begin() + prefix.size())), c.prefix);
    EXPECT_EQ(roundTrip(text), EncodableValue(text));
}

TEST_P(SizePrefix, ListCountUsesTheSameForms)
{
    const SizeCase& c = GetParam();
    const EncodableList list(c.size, EncodableValue());
    const ByteBuffer bytes = codec().encode(list);
    const ByteBuffer prefix = bytesFromHex(std::string("0c") + (c.prefix + 2));
    ASSERT_EQ(bytes.size(), prefix.size() + c.size);
    EXPECT_EQ(hex(ByteBuffer(bytes.begin(), bytes.begin() + prefix.size())), hex(prefix));
    EXPECT_EQ(roundTrip(list), EncodableValue(list));
}

INSTANTIATE_TEST_SUITE_P(Boundaries, SizePrefix,
                         ::testing::Values(SizeCase{253, "07 fd"}, SizeCase{254, "07 fe fe 00"},
                                           SizeCase{255, "07 fe ff 00"}, SizeCase{65535, "07 fe ff ff"},
                                           SizeCase{65536, "07 ff 00 00 01 00"}));

TEST(StandardCodec, IntsStayIntsAndDoublesStayDoubles)
{
    EXPECT_TRUE(std::holds_alternative<int32_t>(roundTrip(int32_t{3})));
    EXPECT_TRUE(std::holds_alternative<int32_t>(roundTrip(int64_t{3})));
    EXPECT_TRUE(std::holds_alternative<int64_t>(roundTrip(std::numeric_limits<int64_t>::max())));
    EXPECT_EQ(roundTrip(std::numeric_limits<int64_t>::min()).toInt(), std::numeric_limits<int64_t>::min());
    EXPECT_TRUE(std::holds_alternative<double>(roundTrip(3.0)));
    EXPECT_EQ(roundTrip(3.0).toDouble(), 3.0);
    EXPECT_FALSE(roundTrip(3.0).isInt());
}

TEST(StandardCodec, MapKeepsKeyOrderOnTheWire)
{
    const EncodableMap map{{"y", 1}, {"x", 2}};
    EXPECT_EQ(hex(codec().encode(map)), "0d 02 07 01 79 03 01 00 00 00 07 01 78 03 02 00 00 00");
    const EncodableValue decoded = roundTrip(map);
    std::vector<std::string> keys;
    for (const auto& [key, value] : *decoded.toMap())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"y", "x"}));
}

TEST(StandardCodec, LargeCollectionsRoundTrip)
{
    EncodableList list;
    std::vector<EncodableMap::Entry> entries;
    std::vector<int64_t> longs;
    std::vector<double> doubles;
    for (int i = 0; i < 70000; ++i) {
        list.push_back(i % 3 == 0 ? EncodableValue(i) : EncodableValue(std::to_string(i)));
        entries.emplace_back("key" + std::to_string(i), i * 0.5);
        longs.push_back(int64_t{i} << 33);
        doubles.push_back(i / 7.0);
    }
    const EncodableMap map = *EncodableMap::fromDistinctEntries(std::move(entries));
    const EncodableValue value(EncodableList{list, map, longs, doubles, std::vector<uint8_t>(100000, 0xAB)});
    EXPECT_EQ(roundTrip(value), value);
}

std::string nestedLists(int depth)
{
    std::string bytes;
    for (int i = 0; i < depth; ++i)
        bytes += "0c 01 ";
    return bytes + "00";
}

std::string nestedMaps(int depth)
{
    std::string bytes;
    for (int i = 0; i < depth; ++i)
        bytes += "0d 01 07 00 ";
    return bytes + "00";
}

TEST(StandardCodec, NestingUpTo256LevelsDecodes)
{
    EXPECT_NO_THROW(codec().decode(bytesFromHex(nestedLists(256))));
    EXPECT_NO_THROW(codec().decode(bytesFromHex(nestedMaps(256))));

    EncodableValue deep;
    for (int i = 0; i < 256; ++i)
        deep = EncodableList{deep};
    EXPECT_EQ(roundTrip(deep), deep);
}

struct CorruptCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const CorruptCase& c, std::ostream* os)
{
    *os << c.name;
}

class CorruptInput : public ::testing::TestWithParam<CorruptCase> { };

TEST_P(CorruptInput, ThrowsCodecError)
{
    const ByteBuffer bytes = bytesFromHex(GetParam().bytes);
    EXPECT_THROW(codec().decode(bytes), CodecError);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CorruptInput,
    ::testing::Values(
        CorruptCase{"empty", ""}, CorruptCase{"unknown_tag_5", "05"}, CorruptCase{"unknown_tag_14", "0e"},
        CorruptCase{"unknown_tag_255", "ff"}, CorruptCase{"int32_truncated", "03 01 02"},
        CorruptCase{"int64_truncated", "04 01 02 03 04 05 06 07"}, CorruptCase{"float64_padding_missing", "06 00 00"},
        CorruptCase{"float64_truncated", "06 00 00 00 00 00 00 00 00 00"},
        CorruptCase{"string_runs_past_end", "07 05 61 62"}, CorruptCase{"string_size_missing", "07"},
        CorruptCase{"string_two_byte_size_truncated", "07 fe 01"},
        CorruptCase{"string_four_byte_size_truncated", "07 ff 01 00"},
        CorruptCase{"string_huge_size", "07 ff ff ff ff ff 61"}, CorruptCase{"uint8_list_truncated", "08 03 01 02"},
        CorruptCase{"int32_list_padding_missing", "09 01 00"},
        CorruptCase{"int32_list_truncated", "09 02 00 00 01 00 00 00"},
        CorruptCase{"int64_list_huge_count", "0a ff ff ff ff 0f 00 00 00 00 00 00 00 00 00 00"},
        CorruptCase{"float64_list_truncated", "0b 01 00 00 00 00 00 00 00 00 00"},
        CorruptCase{"list_huge_count", "0c ff ff ff ff 7f"}, CorruptCase{"list_truncated", "0c 02 00"},
        CorruptCase{"map_huge_count", "0d fe ff ff 07 00"}, CorruptCase{"map_value_missing", "0d 01 07 01 61"},
        CorruptCase{"map_count_needs_two_bytes_per_entry", "0d 02 07 00 00"},
        CorruptCase{"map_int_key", "0d 01 03 01 00 00 00 00"}, CorruptCase{"map_null_key", "0d 01 00 00"},
        CorruptCase{"map_repeated_key", "0d 02 07 01 61 00 07 01 61 01"}, CorruptCase{"trailing_byte", "00 00"},
        CorruptCase{"trailing_after_list", "0c 00 00"}, CorruptCase{"lists_too_deep", nestedLists(257)},
        CorruptCase{"maps_too_deep", nestedMaps(257)}),
    [](const auto& info) { return std::string(info.param.name); });

ByteBuffer sampleEncoding()
{
    return codec().encode(EncodableMap{
        {"x", 812.5},
        {"list", EncodableList{1, int64_t{1} << 40, "text", EncodableValue(), true}},
        {"ints", std::vector<int32_t>{1, 2, 3}},
        {"reals", std::vector<double>{0.25, 0.5}},
        {"nested", EncodableMap{{"bytes", std::vector<uint8_t>{9, 8}}}},
    });
}

TEST(StandardCodec, EveryTruncationIsRejected)
{
    const ByteBuffer full = sampleEncoding();
    for (size_t length = 0; length < full.size(); ++length) {
        const ByteBuffer prefix(full.begin(), full.begin() + length);
        EXPECT_THROW(codec().decode(prefix), CodecError) << "length " << length;
    }
}

TEST(StandardCodec, CorruptedBytesDecodeOrThrowCodecErrorOnly)
{
    const ByteBuffer full = sampleEncoding();
    for (size_t i = 0; i < full.size(); ++i) {
        for (uint8_t replacement : {0x00, 0x01, 0x07, 0x0c, 0x0d, 0xfe, 0xff}) {
            ByteBuffer bytes = full;
            bytes[i] = replacement;
            try {
                codec().decode(bytes);
            } catch (const CodecError&) {
            } catch (const std::exception& e) {
                ADD_FAILURE() << "byte " << i << " = " << int(replacement) << " threw " << e.what();
            }
        }
    }
}

}  // namespace
}  // namespace tavrix::engine
