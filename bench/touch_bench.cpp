// One touch report through the whole touch path: decoding, finger-count
// dispatch, the single-finger recogniser (a drag, so every report raises a
// gesture), mapping onto the target display and the channel encoding of the
// resulting "mouseDrag" call. The plugin end answers at once with a
// pre-encoded empty reply, so the reply's decoding is included too. The
// multi-finger cases do the same with a two-finger scroll on every report and
// with four fingers (one pan per report).
//
// Run: build/bench/touch_bench (median of 9 repetitions is reported).

#include "App/app/services/hid_touch_controller.h"
#include "App/relay_client/input_relay.h"
#include "App/touch/touch_console.h"
#include "engine/standard_codec.h"
#include "tests/support/virtual_scheduler.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <vector>

using namespace tavrix;
using namespace tavrix::engine;

namespace {

// The plugin's side, reduced to answering: the display list and monitoring
// requests while setting up, an empty success for everything else.
class AnsweringMessenger : public BinaryMessenger {
public:
    AnsweringMessenger()
    {
        const auto& codec = StandardMethodCodec::instance();
        m_empty = codec.encodeResult(MethodResult::success());
        EncodableMap touchDisplay{{"displayId", int64_t(2)},
                                  {"displayName", "KV7"},
                                  {"x", 1920.0},
                                  {"y", 0.0},
                                  {"width", 1920.0},
                                  {"height", 1200.0},
                                  {"isMain", false},
                                  {"vendorId", int64_t(7908)},
                                  {"productId", int64_t(16704)},
                                  {"rotation", int64_t(0)}};
        m_displays = codec.encodeResult(MethodResult::success(EncodableList{touchDisplay}));
        m_true = codec.encodeResult(MethodResult::success(true));
    }

    void send(const std::string&, ByteBuffer message, BinaryReply onReply) override
    {
        ++sent;
        if (!onReply)
            return;
        if (settingUp) {
            const MethodCall call = StandardMethodCodec::instance().decodeMethodCall(message);
            if (call.method == "getDisplayInfo")
                return onReply(m_displays);
            if (call.method == "startDisplayMonitoring")
                return onReply(m_true);
        }
        onReply(m_empty);
    }
    void setMessageHandler(const std::string&, BinaryMessageHandler) override { }

    bool settingUp = true;
    size_t sent = 0;

private:
    ByteBuffer m_empty, m_displays, m_true;
};

std::vector<uint8_t> contacts(std::initializer_list<std::pair<int, int>> points)
{
    std::vector<uint8_t> report(84, 0);
    size_t base = 0;
    for (const auto& [x, y] : points) {
        report[base + 1] = 1;
        report[base + 3] = uint8_t(x & 0xFF);
        report[base + 4] = uint8_t(x >> 8);
        report[base + 5] = uint8_t(y & 0xFF);
        report[base + 6] = uint8_t(y >> 8);
        report[base + 7] = 0x30;
        base += 8;
    }
    return report;
}

std::vector<uint8_t> oneContact(int x, int y)
{
    return contacts({{x, y}});
}

// The reports a case starts with, then the two it alternates (b first); `stepMs`: the
// virtual time between two measured reports.
struct TouchCase {
    std::vector<std::vector<uint8_t>> lead;
    std::vector<uint8_t> a, b;
    int64_t stepMs = 0;
};

// Touch down and move past the drag distance: from here on every report is
// a drag update.
TouchCase dragCase()
{
    return {{oneContact(1000, 1000), oneContact(1030, 1000)}, oneContact(1040, 1000), oneContact(1060, 1010), 0};
}

// Two fingers moving 40 units up and down, 100 ms apart: every report scrolls.
TouchCase twoFingerScrollCase()
{
    return {{contacts({{1000, 1000}, {1100, 1000}})},
            contacts({{1000, 1000}, {1100, 1000}}),
            contacts({{1000, 960}, {1100, 960}}),
            100};
}

TouchCase fourFingerCase()
{
    return {{},
            contacts({{1000, 1000}, {1100, 1000}, {1200, 1000}, {1300, 1000}}),
            contacts({{1000, 1010}, {1100, 1010}, {1200, 1010}, {1300, 1010}}),
            0};
}

void reportToChannel(benchmark::State& state, bool printing, const TouchCase& touch = dragCase())
{
    int argc = 0;
    static QCoreApplication* app = new QCoreApplication(argc, nullptr);
    Q_UNUSED(app);

    std::FILE* devNull = std::fopen("/dev/null", "w");
    Console::setSink(printing ? Console::streamSink(devNull) : Console::Sink());

    VirtualScheduler clock;
    AnsweringMessenger messenger;
    InputRelay::attach(&messenger);
    {
        HidTouchController controller(clock);
        controller.onInit();
        clock.advance(3000);  // the first display poll finds the target
        messenger.settingUp = false;

        for (const auto& report : touch.lead)
            controller.parseTouchData(report);
        bool flip = false;
        const size_t before = messenger.sent;
        for (auto _ : state) {
            if (touch.stepMs > 0)
                clock.advance(touch.stepMs);
            controller.parseTouchData(flip ? touch.a : touch.b);
            flip = !flip;
        }
        // Display polls add calls of their own when virtual time moves.
        const size_t sent = messenger.sent - before;
        if (touch.stepMs == 0 ? sent != size_t(state.iterations()) : sent < size_t(state.iterations()))
            state.SkipWithError("not every report reached the channel");
        controller.onClose();
    }
    InputRelay::attach(nullptr);
    Console::setSink({});
    std::fclose(devNull);
}

void BM_TouchReportToChannel(benchmark::State& state)
{
    reportToChannel(state, false);
}

// The same with the service's per-report console lines written (to /dev/null).
void BM_TouchReportToChannelWithConsoleLines(benchmark::State& state)
{
    reportToChannel(state, true);
}

void BM_TwoFingerScrollReportToChannel(benchmark::State& state)
{
    reportToChannel(state, false, twoFingerScrollCase());
}

void BM_FourFingerReportToChannel(benchmark::State& state)
{
    reportToChannel(state, false, fourFingerCase());
}

}  // namespace

BENCHMARK(BM_TouchReportToChannel)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchReportToChannelWithConsoleLines)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwoFingerScrollReportToChannel)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourFingerReportToChannel)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
