// One display list on X11 (two outputs, Xorg with the dummy driver started
// here): every getter reading the layout on its own, against one snapshot
// held for the whole question, the way the plugin's getDisplayInfo reads it.
// Counters: X requests per list (each of these requests waits for its reply,
// so requests are round trips) and, in the ratio run, both times per list.

#include "input_relay/platform/x11/x11_display_system.h"
#include "tests/support/x_test_server.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace tavrix;
using platform::X11DisplaySystem;

namespace {

struct Desktop {
    test::XTestServer server;
    std::unique_ptr<X11DisplaySystem> system;
    bool ready = false;

    Desktop()
    {
        if (!server.start() || !server.multiOutput())
            return;
        qputenv("DISPLAY", server.display());
        ready = server.addTouchMonitorOutput("TAVRIX Touch", 7);
        system = X11DisplaySystem::open();
        ready = ready && system;
    }
};

Desktop& desktop()
{
    static Desktop instance;
    return instance;
}

// What the plugin reads for one display list.
void readDisplayList(X11DisplaySystem& system)
{
    const auto ids = system.activeDisplays(32);
    benchmark::DoNotOptimize(system.mainDisplay());
    for (const auto id : *ids) {
        benchmark::DoNotOptimize(system.bounds(id));
        benchmark::DoNotOptimize(system.pixelsWide(id));
        benchmark::DoNotOptimize(system.pixelsHigh(id));
        benchmark::DoNotOptimize(system.vendorNumber(id));
        benchmark::DoNotOptimize(system.modelNumber(id));
        benchmark::DoNotOptimize(system.screen(id));
        benchmark::DoNotOptimize(system.rotation(id));
    }
}

void readHeld(X11DisplaySystem& system)
{
    const auto hold = system.holdSnapshot();
    readDisplayList(system);
}

template <void (*Read)(X11DisplaySystem&)>
void displayList(benchmark::State& state)
{
    Desktop& d = desktop();
    if (!d.ready) {
        state.SkipWithError("no Xorg with the dummy driver here");
        return;
    }
    Display* x = d.system->connection();
    const unsigned long firstRequest = NextRequest(x);
    for (auto _ : state)
        Read(*d.system);
    state.counters["X_requests_per_list"] = double(NextRequest(x) - firstRequest) / double(state.iterations());
}

void BM_DisplayList_EachGetterReads(benchmark::State& state)
{
    displayList<readDisplayList>(state);
}

void BM_DisplayList_OneSnapshot(benchmark::State& state)
{
    displayList<readHeld>(state);
}

// Both ways in one run, so their ratio does not depend on the machine's load
// between two separate runs.
void BM_DisplayList_SnapshotSpeedup(benchmark::State& state)
{
    Desktop& d = desktop();
    if (!d.ready) {
        state.SkipWithError("no Xorg with the dummy driver here");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double eachGetter = 0, snapshot = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        readDisplayList(*d.system);
        const auto t1 = Clock::now();
        readHeld(*d.system);
        const auto t2 = Clock::now();
        eachGetter += std::chrono::duration<double, std::micro>(t1 - t0).count();
        snapshot += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["each_getter_us"] = eachGetter / n;
    state.counters["snapshot_us"] = snapshot / n;
    state.counters["speedup"] = snapshot > 0 ? eachGetter / snapshot : 0;
}

BENCHMARK(BM_DisplayList_EachGetterReads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DisplayList_OneSnapshot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DisplayList_SnapshotSpeedup)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // the X server helper runs child processes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
