// libFuzzer target for the decoders: any input either decodes or throws
// CodecError, and whatever decodes encodes back to bytes that decode to the
// same encoding.

#include "engine/standard_codec.h"
#include "fuzz/fuzz_check.h"

using namespace tavrix::engine;

namespace {

void checkStable(const ByteBuffer& encoded, const ByteBuffer& reencoded)
{
    tavrix::fuzz::require(encoded == reencoded, "a decoded value encodes back to the same bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ByteBuffer bytes(data, data + size);
    const auto& messages = StandardMessageCodec::instance();
    const auto& methods = StandardMethodCodec::instance();

    try {
        const ByteBuffer encoded = messages.encode(messages.decode(data, size));
        checkStable(encoded, messages.encode(messages.decode(encoded)));
    } catch (const CodecError&) {
    }
    try {
        const ByteBuffer encoded = methods.encodeMethodCall(methods.decodeMethodCall(bytes));
        checkStable(encoded, methods.encodeMethodCall(methods.decodeMethodCall(encoded)));
    } catch (const CodecError&) {
    }
    try {
        const ByteBuffer encoded = methods.encodeResult(methods.decodeResult(bytes));
        checkStable(encoded, methods.encodeResult(methods.decodeResult(encoded)));
    } catch (const CodecError&) {
    }
    return 0;
}
