// The simulated platform: recorded events, virtual pauses, scripted programs,
// a configurable workspace and the simulated displays.

#include "input_relay/platform/backends.h"
#include "input_relay/platform/display_backends.h"
#include "input_relay/platform/sim/sim_event_poster.h"
#include "input_relay/platform/sim/sim_process_runner.h"
#include "input_relay/platform/sim/sim_sleeper.h"
#include "input_relay/platform/sim/sim_workspace.h"
#include "input_relay/plugin_log.h"

#include <QByteArray>

namespace tavrix::platform {

std::unique_ptr<Platform> createSimPlatform(const QString& fixturePath)
{
    auto platform = std::make_unique<Platform>();
    platform->name = "sim";
    auto sleeper = std::make_unique<sim::SimSleeper>();
    platform->events = std::make_unique<sim::SimEventPoster>(*sleeper);
    platform->sleeper = std::move(sleeper);
    platform->processes = std::make_unique<sim::SimProcessRunner>();
    platform->workspace = std::make_unique<sim::SimWorkspace>();
    const QString fixture = fixturePath.isEmpty() ? qEnvironmentVariable("TAVRIX_SIM_FIXTURE") : fixturePath;
    platform->displays = createSimDisplaySystem(fixture);
    if (!platform->displays && !fixture.isEmpty()) {
        // An unreadable fixture must not leave the plugin without displays.
        input_relay::pluginLog(
            QStringLiteral(" ⚠️ 模拟显示配置 %1 无法使用，改用默认布局").arg(fixture));
        platform->displays = createSimDisplaySystem();
    }
    if (platform->displays)
        platform->colors = createSimColorSystem(*platform->displays);
    return platform;
}

}  // namespace tavrix::platform
