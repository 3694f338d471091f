#include "tests/plugin/plugin_harness.h"

#include "input_relay/input_relay_plugin.h"

#include <gtest/gtest.h>

namespace tavrix::test {

PluginHarness::PluginHarness(std::unique_ptr<platform::Platform> platform,
                             input_relay::DisplayOperations::DelayedRun delayedRun)
    : m_registry(std::make_unique<engine::PluginRegistry>(m_messengers.first()))
{
    input_relay::InputRelayPlugin::registerWith(m_registry->registrarForPlugin(input_relay::kPluginKey),
                                                std::move(platform), std::move(delayedRun));
    m_messengers.second().setMessageHandler(
        input_relay::kChannelName, [this](engine::ByteBuffer message, engine::BinaryReply reply) {
            m_callbacks.push_back(engine::StandardMethodCodec::instance().decodeMethodCall(message));
            if (reply)
                reply({});
        });
}

PluginHarness::~PluginHarness()
{
    m_registry.reset();
}

engine::MethodResult PluginHarness::call(const std::string& method, const engine::EncodableValue& arguments)
{
    const auto& codec = engine::StandardMethodCodec::instance();
    std::optional<engine::MethodResult> result;
    m_messengers.second().send(input_relay::kChannelName, codec.encodeMethodCall({method, arguments}),
                               [&result, &codec](engine::ByteBuffer reply) { result = codec.decodeResult(reply); });
    m_messengers.deliverAll();
    EXPECT_TRUE(result.has_value()) << "no reply to " << method;
    return result.value_or(engine::MethodResult::error("NO_REPLY"));
}

}  // namespace tavrix::test
