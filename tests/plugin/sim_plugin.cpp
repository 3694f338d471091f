#include "tests/plugin/sim_plugin.h"

#include "input_relay/platform/backends.h"
#include "input_relay/plugin_log.h"

#include <gtest/gtest.h>

namespace tavrix::test {

struct SimPlugin::Capture {
    input_relay::ScopedPluginLogCapture scope;
    explicit Capture(QStringList& logs) : scope([&logs](const QString& line) { logs.append(line); }) { }
};

SimPlugin::SimPlugin() : capture_(std::make_unique<Capture>(logs_))
{
    auto platform = platform::createSimPlatform();
    platform_ = platform.get();
    events_ = dynamic_cast<platform::sim::SimEventPoster*>(platform->events.get());
    sleeper_ = dynamic_cast<platform::sim::SimSleeper*>(platform->sleeper.get());
    processes_ = dynamic_cast<platform::sim::SimProcessRunner*>(platform->processes.get());
    workspace_ = dynamic_cast<platform::sim::SimWorkspace*>(platform->workspace.get());
    EXPECT_TRUE(events_ && sleeper_ && processes_ && workspace_);
    harness_ = std::make_unique<PluginHarness>(
        std::move(platform), [this](int, std::function<void()> fn) { delayed_.push_back(std::move(fn)); });
}

SimPlugin::~SimPlugin()
{
    harness_.reset();  // the plugin goes before the log capture
}

engine::MethodResult SimPlugin::call(const std::string& method, const engine::EncodableValue& arguments)
{
    return harness_->call(method, arguments);
}

void SimPlugin::clear()
{
    events_->clear();
    sleeper_->clearPauses();
    logs_.clear();
}

void SimPlugin::runDelayed()
{
    // Delayed work may schedule more (a notification is built, then sent).
    while (!delayed_.empty()) {
        auto work = std::exchange(delayed_, {});
        for (auto& fn : work)
            fn();
    }
    harness_->deliver();
}

}  // namespace tavrix::test
