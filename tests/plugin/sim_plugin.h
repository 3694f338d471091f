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
    const std::vector<platform::sim::RecordedEvent>& events() const { return m_events->events(); }
    const std::vector<double>& pauses() const { return m_sleeper->pauses(); }
    const QStringList& logs() const { return m_logs; }
    bool logged(const QString& line) const { return m_logs.contains(line); }
    void clear();

    platform::sim::SimEventPoster& poster() { return *m_events; }
    platform::sim::SimSleeper& sleeper() { return *m_sleeper; }
    platform::sim::SimProcessRunner& processes() { return *m_processes; }
    platform::sim::SimWorkspace& workspace() { return *m_workspace; }
    platform::Platform& platform() { return *m_platform; }

    // Calls made to the application side ("onDisplayConfigurationChanged").
    const std::vector<engine::MethodCall>& callbacks() const { return m_harness->callbacks(); }
    // Runs the delayed work the plugin scheduled (notifications), until none is left.
    void runDelayed();

private:
    struct Capture;
    QStringList m_logs;
    std::unique_ptr<Capture> m_capture;
    std::unique_ptr<PluginHarness> m_harness;
    platform::Platform* m_platform = nullptr;
    platform::sim::SimEventPoster* m_events = nullptr;
    platform::sim::SimSleeper* m_sleeper = nullptr;
    platform::sim::SimProcessRunner* m_processes = nullptr;
    platform::sim::SimWorkspace* m_workspace = nullptr;
    std::vector<std::function<void()>> m_delayed;
};

// Short map literal helper: map({{"x", 1.0}, {"y", 2.0}}).
inline engine::EncodableValue map(std::initializer_list<engine::EncodableMap::Entry> entries)
{
    return engine::EncodableValue(engine::EncodableMap(entries));
}

}  // namespace tavrix::test
