#pragma once
// The native input and display plugin: answers the "input_relay" channel on
// the platform thread (the calls callerThreadMethods() names also on the
// caller's, while the platform thread is held idle), each call synchronously
// and exactly once, and sends "onDisplayConfigurationChanged" back through
// the same channel.

#include "engine/method_channel.h"
#include "engine/plugin_registrar.h"
#include "input_relay/dispatch/method_table.h"
#include "input_relay/display/display_operations.h"
#include "input_relay/platform/platform.h"

#include <memory>

namespace tavrix::input_relay {

inline constexpr const char* kChannelName = "input_relay";
inline constexpr const char* kPluginKey = "InputRelayPlugin";
inline constexpr const char* kDisplayChangedMethod = "onDisplayConfigurationChanged";

class InputRelayPlugin : public engine::Plugin {
public:
    // Creates the channel on the registrar's messenger, the plugin on
    // `platform` (the one createPlatform() chooses when null), and hands the
    // plugin to the registrar, which keeps it alive. `delayedRun` schedules
    // the display-change notifications (empty: Qt timers on this thread).
    static void registerWith(engine::PluginRegistrar& registrar, std::unique_ptr<platform::Platform> platform,
                             DisplayOperations::DelayedRun delayedRun = {});

    explicit InputRelayPlugin(std::unique_ptr<platform::Platform> platform,
                              DisplayOperations::DelayedRun delayedRun = {});
    ~InputRelayPlugin() override;

    // Answers one call: the first applicable method-table entry's reply, or
    // "not implemented".
    engine::MethodResult handle(const engine::MethodCall& call);

    platform::Platform& platform();
    // The table the calls are dispatched through, in order.
    const std::vector<MethodEntry>& methodTable() const;

private:
    void attachChannel(std::unique_ptr<engine::MethodChannel> channel);
    void sendDisplayConfigurationChanged(engine::EncodableMap arguments);

    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace tavrix::input_relay
