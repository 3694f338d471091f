#pragma once
// The plugin registered on one end of a local messenger pair, called from the
// other end the way the application calls it: method calls encoded to bytes
// with the real codec, replies decoded from bytes.

#include "engine/local_messenger.h"
#include "engine/plugin_registrar.h"
#include "engine/standard_codec.h"
#include "input_relay/display/display_operations.h"
#include "input_relay/platform/platform.h"

#include <memory>
#include <string>
#include <vector>

namespace tavrix::test {

class PluginHarness {
public:
    PluginHarness(std::unique_ptr<platform::Platform> platform,
                  input_relay::DisplayOperations::DelayedRun delayedRun = {});
    ~PluginHarness();

    // Sends one call as bytes, delivers everything queued, returns the decoded reply.
    engine::MethodResult call(const std::string& method, const engine::EncodableValue& arguments = {});
    // Delivers queued messages (calls the plugin made to the application side).
    void deliver() { m_messengers.deliverAll(); }

    // Calls made to the application side ("onDisplayConfigurationChanged").
    const std::vector<engine::MethodCall>& callbacks() const { return m_callbacks; }

private:
    engine::LocalMessengerPair m_messengers;
    std::unique_ptr<engine::PluginRegistry> m_registry;
    std::vector<engine::MethodCall> m_callbacks;
};

}  // namespace tavrix::test
