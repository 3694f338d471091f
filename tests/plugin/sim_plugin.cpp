#include "tests/plugin/sim_plugin.h"

#include "input_relay/platform/backends.h"
#include "input_relay/plugin_log.h"

#include <gtest/gtest.h>

namespace tavrix::test {

struct SimPlugin::Capture {
    input_relay::ScopedPluginLogCapture scope;
    explicit Capture(QStringList& logs) : scope([&logs](const QString& line) { logs.append(line); }) { }
};

SimPlugin::SimPlugin() : m_capture(std::make_unique<Capture>(m_logs))
{
    auto platform = platform::createSimPlatform();
    m_platform = platform.get();
    m_events = dynamic_cast<platform::sim::SimEventPoster*>(platform->events.get());
    m_sleeper = dynamic_cast<platform::sim::SimSleeper*>(platform->sleeper.get());
    m_processes = dynamic_cast<platform::sim::SimProcessRunner*>(platform->processes.get());
    m_workspace = dynamic_cast<platform::sim::SimWorkspace*>(platform->workspace.get());
    EXPECT_TRUE(m_events && m_sleeper && m_processes && m_workspace);
    m_harness = std::make_unique<PluginHarness>(
        std::move(platform), [this](int, std::function<void()> fn) { m_delayed.push_back(std::move(fn)); });
}

SimPlugin::~SimPlugin()
{
    m_harness.reset();  // the plugin goes before the log capture
}

engine::MethodResult SimPlugin::call(const std::string& method, const engine::EncodableValue& arguments)
{
    return m_harness->call(method, arguments);
}

void SimPlugin::clear()
{
    m_events->clear();
    m_sleeper->clearPauses();
    m_logs.clear();
}

void SimPlugin::runDelayed()
{
    // Delayed work may schedule more (a notification is built, then sent).
    while (!m_delayed.empty()) {
        auto work = std::exchange(m_delayed, {});
        for (auto& fn : work)
            fn();
    }
    m_harness->deliver();
}

}  // namespace tavrix::test
