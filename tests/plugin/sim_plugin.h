#pragma once
// The plugin on the simulated platform, reached through the channel (see
// plugin_harness.h), with its recorder, sleeper, programs and workspace at hand.

#include "tests/plugin/plugin_harness.h"
#include "input_relay/platform/sim/sim_event_poster.h"
#include "input_relay/platform/sim/sim_process_runner.h"
#include "input_relay/platform/sim/sim_sleeper.h"
#include "input_relay/platform/sim/sim_workspace.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tavrix::test {

class SimPlugin {
public:
    SimPlugin();
    ~SimPlugin();

    // Sends one call as bytes and returns the decoded reply.
    engine::MethodResult call(const std::string& method, const engine::EncodableValue& arguments = {});

    // The recorded events, pauses and log lines (since the last clear()).
    const std::vector<platform::sim::RecordedEvent>& events() const { return events_->events(); }
    const std::vector<double>& pauses() const { return sleeper_->pauses(); }
    const QStringList& logs() const { return logs_; }
    bool logged(const QString& line) const { return logs_.contains(line); }
    void clear();

    platform::sim::SimEventPoster& poster() { return *events_; }
    platform::sim::SimSleeper& sleeper() { return *sleeper_; }
    platform::sim::SimProcessRunner& processes() { return *processes_; }
    platform::sim::SimWorkspace& workspace() { return *workspace_; }
    platform::Platform& platform() { return *platform_; }

    // Calls made to the application side ("onDisplayConfigurationChanged").
    const std::vector<engine::MethodCall>& callbacks() const { return harness_->callbacks(); }
    // Runs the delayed work the plugin scheduled (notifications), until none is left.
    void runDelayed();

private:
    struct Capture;
    QStringList logs_;
    std::unique_ptr<Capture> capture_;
    std::unique_ptr<PluginHarness> harness_;
    platform::Platform* platform_ = nullptr;
    platform::sim::SimEventPoster* events_ = nullptr;
    platform::sim::SimSleeper* sleeper_ = nullptr;
    platform::sim::SimProcessRunner* processes_ = nullptr;
    platform::sim::SimWorkspace* workspace_ = nullptr;
    std::vector<std::function<void()>> delayed_;
};

// Short map literal helper: map({{"x", 1.0}, {"y", 2.0}}).
inline engine::EncodableValue map(std::initializer_list<engine::EncodableMap::Entry> entries)
{
    return engine::EncodableValue(engine::EncodableMap(entries));
}

}  // namespace tavrix::test
