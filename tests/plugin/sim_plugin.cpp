#include "tests/plugin/sim_plugin.h"

#include "input_relay/input_relay_plugin.h"
#include "input_relay/platform/backends.h"
#include "input_relay/plugin_log.h"

#include <gtest/gtest.h>

namespace tavrix::testing {

struct SimPlugin::Capture {
    input_relay::ScopedPluginLogCapture scope;
    explicit Capture(QStringList& logs) : scope([&logs](const QString& line) { logs.append(line); }) {}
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

    registry_ = std::make_unique<engine::PluginRegistry>(messengers_.first());
    input_relay::InputRelayPlugin::registerWith(registry_->registrarForPlugin(input_relay::kPluginKey), std::move(platform),
                                                [this](int, std::function<void()> fn) { delayed_.push_back(std::move(fn)); });

    // The application side: record every call the plugin makes.
    messengers_.second().setMessageHandler(input_relay::kChannelName, [this](engine::ByteBuffer message, engine::BinaryReply reply) {
        callbacks_.push_back(engine::StandardMethodCodec::instance().decodeMethodCall(message));
        if (reply)
            reply({});
    });
}

SimPlugin::~SimPlugin()
{
    registry_.reset();
}

engine::MethodResult SimPlugin::call(const std::string& method, const engine::EncodableValue& arguments)
{
    const auto& codec = engine::StandardMethodCodec::instance();
    std::optional<engine::MethodResult> result;
    messengers_.second().send(input_relay::kChannelName, codec.encodeMethodCall({method, arguments}),
                              [&result, &codec](engine::ByteBuffer reply) { result = codec.decodeResult(reply); });
    messengers_.deliverAll();
    EXPECT_TRUE(result.has_value()) << "no reply to " << method;
    return result.value_or(engine::MethodResult::error("NO_REPLY"));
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
    messengers_.deliverAll();
}

}  // namespace tavrix::testing
