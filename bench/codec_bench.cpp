// Encoding and decoding of the most frequent channel message: a pointer move
// sent at touch-report rate.

#include "engine/standard_codec.h"

#include <benchmark/benchmark.h>

namespace {

using tavrix::engine::ByteBuffer;
using tavrix::engine::EncodableMap;
using tavrix::engine::MethodCall;
using tavrix::engine::MethodResult;
using tavrix::engine::StandardMethodCodec;

MethodCall moveMouse()
{
    return MethodCall{"moveMouse", EncodableMap{{"x", 812.5}, {"y", 430.25}}};
}

void BM_EncodeMoveMouse(benchmark::State& state)
{
    const StandardMethodCodec& codec = StandardMethodCodec::instance();
    const MethodCall call = moveMouse();
    for (auto _ : state) {
        ByteBuffer bytes = codec.encodeMethodCall(call);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_EncodeMoveMouse);

void BM_DecodeMoveMouse(benchmark::State& state)
{
    const StandardMethodCodec& codec = StandardMethodCodec::instance();
    const ByteBuffer bytes = codec.encodeMethodCall(moveMouse());
    for (auto _ : state) {
        MethodCall call = codec.decodeMethodCall(bytes);
        benchmark::DoNotOptimize(call.arguments);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_DecodeMoveMouse);

void BM_NullReplyRoundTrip(benchmark::State& state)
{
    const StandardMethodCodec& codec = StandardMethodCodec::instance();
    for (auto _ : state) {
        MethodResult result = codec.decodeResult(codec.encodeResult(MethodResult::success()));
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_NullReplyRoundTrip);

}  // namespace
