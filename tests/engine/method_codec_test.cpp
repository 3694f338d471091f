#include "engine/standard_codec.h"

#include "test_bytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace tavrix::engine {
namespace {

using test::bytesFromHex;
using test::hex;

const StandardMethodCodec& codec()
{
    return StandardMethodCodec::instance();
}

TEST(MethodCodec, CallIsNameThenArgumentsWithAlignmentFromTheBufferStart)
{
    const MethodCall call{"moveMouse", EncodableMap{{"x", 812.5}, {"y", 430.25}}};
    const ByteBuffer bytes = codec().encodeMethodCall(call);
    // "moveMouse" fills offsets 0..10, so the first float64 (tag at 16) is
    // padded to offset 24 and the second (tag at 35) to offset 40.
    EXPECT_EQ(hex(bytes),
              "07 09 6d 6f 76 65 4d 6f 75 73 65 "
              "0d 02 07 01 78 06 00 00 00 00 00 00 00 "
              "00 00 00 00 00 64 89 40 "
              "07 01 79 06 00 00 00 00 "
              "00 00 00 00 00 e4 7a 40");

    const MethodCall decoded = codec().decodeMethodCall(bytes);
    EXPECT_EQ(decoded.method, "moveMouse");
    EXPECT_EQ(decoded.arguments, call.arguments);
}

TEST(MethodCodec, CallWithoutArgumentsCarriesNull)
{
    const ByteBuffer bytes = codec().encodeMethodCall({"getMainDisplayId", {}});
    // 0x10 is the name's length of 16, and the final 00 is the null argument. It is written even
    // when the caller gives none, since a call that ends after its name is malformed.
    EXPECT_EQ(hex(bytes), "07 10 67 65 74 4d 61 69 6e 44 69 73 70 6c 61 79 49 64 00");
    EXPECT_TRUE(codec().decodeMethodCall(bytes).arguments.isNull());
}

TEST(MethodCodec, MalformedCallsThrow)
{
    // In order: no data, an integer as the name, missing arguments, a trailing byte, a string
    // shorter than its length, and null as the name. The failing hex text is added to the message,
    // since all of them share one loop.
    for (const char* bytes : {"", "03 01 00 00 00 00", "07 01 61", "07 01 61 00 00", "07 05 61", "00 00"})
        EXPECT_THROW(codec().decodeMethodCall(bytesFromHex(bytes)), CodecError) << bytes;
}

TEST(MethodCodec, PeeksTheMethodNameWithoutDecodingTheRest)
{
    const ByteBuffer call = codec().encodeMethodCall({"moveMouse", EncodableMap{{"x", 1.0}, {"y", 2.0}}});
    EXPECT_EQ(codec().peekMethodName(call), std::optional<std::string_view>("moveMouse"));
    // Only the name need be well formed: the arguments are not looked at.
    EXPECT_EQ(codec().peekMethodName(bytesFromHex("07 01 61 0d 05")), std::optional<std::string_view>("a"));
    for (const char* bytes : {"", "03 01 00 00 00 00", "07", "07 05 61", "00 00"})
        EXPECT_EQ(codec().peekMethodName(bytesFromHex(bytes)), std::nullopt) << bytes;
}

// The bytes serve as expected encoder output and as decoder input, so one row checks both
// directions.
struct EnvelopeCase {
    const char* name;
    MethodResult result;
    const char* bytes;
};

void PrintTo(const EnvelopeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResultEnvelope : public ::testing::TestWithParam<EnvelopeCase> { };

// The kind is compared first, because a failed ASSERT returns from this helper and skips the field
// checks. value() and error() are then read for each kind of result, so both must be callable
// whichever kind is held.
void expectSameResult(const MethodResult& actual, const MethodResult& expected)
{
    ASSERT_EQ(actual.isSuccess(), expected.isSuccess());
    ASSERT_EQ(actual.isError(), expected.isError());
    ASSERT_EQ(actual.isNotImplemented(), expected.isNotImplemented());
    EXPECT_EQ(actual.value(), expected.value());
    EXPECT_EQ(actual.error().code, expected.error().code);
    EXPECT_EQ(actual.error().message, expected.error().message);
    EXPECT_EQ(actual.error().details, expected.error().details);
}

TEST_P(ResultEnvelope, EncodesToExactBytesAndDecodesBack)
{
    const EnvelopeCase& c = GetParam();
    EXPECT_EQ(hex(codec().encodeResult(c.result)), c.bytes);
    // Decoding starts from the literal bytes rather than the encoder's output, so matching
    // mistakes in encoder and decoder cannot cancel out.
    expectSameResult(codec().decodeResult(bytesFromHex(c.bytes)), c.result);
}

// An error is 01 followed by code, message and details, with 00 for an absent message or null
// details: "E" alone gives 01, 07 01 45, 00, 00. A null success is 00 00, which keeps it distinct
// from the empty not-implemented reply.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ResultEnvelope,
    ::testing::Values(
        EnvelopeCase{"success_null", MethodResult::success(), "00 00"},
        EnvelopeCase{"success_int", MethodResult::success(5), "00 03 05 00 00 00"},
        // The envelope byte shifts alignment: the float64 tag is at 1, its bytes at 8.
        EnvelopeCase{"success_double", MethodResult::success(1.0), "00 06 00 00 00 00 00 00 00 00 00 00 00 00 f0 3f"},
        EnvelopeCase{"success_map", MethodResult::success(EncodableMap{{"ok", true}}), "00 0d 01 07 02 6f 6b 01"},
        EnvelopeCase{"error_code_only", MethodResult::error("E"), "01 07 01 45 00 00"},
        EnvelopeCase{"error_with_message_and_details", MethodResult::error("E", "bad", 7),
                     "01 07 01 45 07 03 62 61 64 03 07 00 00 00"},
        EnvelopeCase{"not_implemented", MethodResult::notImplemented(), ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MethodCodec, MalformedRepliesThrow)
{
    // The empty buffer is not in this list, unlike the one for calls, because as a reply it is
    // valid and means not implemented.
    for (const char* bytes : {
             "02 00",                          // unknown envelope
             "00",                             // success without a value
             "00 00 00",                       // trailing byte
             "01",                             // error without code
             "01 03 01 00 00 00 00 00",        // code is not a string
             "01 07 01 45 03 01 00 00 00 00",  // message is not a string or null
             "01 07 01 45 00",                 // details missing
             "01 07 01 45 00 00 00",           // trailing byte
         })
        EXPECT_THROW(codec().decodeResult(bytesFromHex(bytes)), CodecError) << bytes;
}

}  // namespace
}  // namespace tavrix::engine
