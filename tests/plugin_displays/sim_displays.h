#pragma once
// A simulated desktop for the display operations: displays from a JSON
// fixture (or the built-in layout), scripted programs, recorded pauses, and
// notifications delivered in virtual time.

#include "App/core/scheduler.h"
#include "input_relay/display/display_operations.h"
#include "input_relay/platform/sim/sim_color_system.h"
#include "input_relay/platform/sim/sim_display_system.h"
#include "input_relay/platform/sim/sim_process_runner.h"
#include "input_relay/platform/sim/sim_sleeper.h"
#include "input_relay/platform/sim/sim_workspace.h"
#include "tests/support/virtual_scheduler.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace tavrix::test {

// Two displays: main 1 (named, Retina-like scale 2 screen) and 2 without a
// screen, with modes that exercise the selection rules.
QByteArray twoDisplayFixture();

// A property-list report of the kind "system_profiler SPDisplaysDataType -xml" prints.
QByteArray profilerReport(const QString& itemsXml);

class SimDisplays {
public:
    // Empty fixture: the built-in layout.
    explicit SimDisplays(const QByteArray& fixture = {}, bool withChannel = true);
    ~SimDisplays();

    input_relay::DisplayOperations& ops() { return *m_ops; }
    platform::sim::SimDisplaySystem& displays() { return *m_displays; }
    platform::sim::SimColorSystem& colors() { return *m_colors; }
    platform::sim::SimProcessRunner& processes() { return *m_processes; }
    platform::sim::SimSleeper& sleeper() { return *m_sleeper; }
    platform::sim::SimWorkspace& workspace() { return *m_workspace; }
    VirtualScheduler& scheduler() { return m_scheduler; }
    const std::vector<engine::EncodableMap>& notifications() const { return m_notifications; }

    // Destroys the operations early (while timers may still be pending).
    void destroyOperations() { m_ops.reset(); }

private:
    VirtualScheduler m_scheduler;
    std::unique_ptr<platform::Platform> m_platform;
    platform::sim::SimDisplaySystem* m_displays = nullptr;
    platform::sim::SimColorSystem* m_colors = nullptr;
    platform::sim::SimProcessRunner* m_processes = nullptr;
    platform::sim::SimSleeper* m_sleeper = nullptr;
    platform::sim::SimWorkspace* m_workspace = nullptr;
    std::vector<engine::EncodableMap> m_notifications;
    std::unique_ptr<input_relay::DisplayOperations> m_ops;
};

// Typed reads of reply values (fail the test with a clear message on a wrong kind).
const engine::EncodableMap& asMap(const engine::EncodableValue& value);
std::string asString(const engine::EncodableValue& value);
double asDouble(const engine::EncodableValue& value);
int64_t asInt(const engine::EncodableValue& value);
bool asBool(const engine::EncodableValue& value);
const engine::EncodableValue& at(const engine::EncodableMap& map, const std::string& key);

}  // namespace tavrix::test
