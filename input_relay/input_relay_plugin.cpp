#include "input_relay/input_relay_plugin.h"

#include "input_relay/dispatch/method_table.h"
#include "input_relay/display/display_operations.h"
#include "input_relay/display/kernel_touchscreen_operations.h"
#include "input_relay/events/keyboard_operations.h"
#include "input_relay/events/mouse_operations.h"
#include "input_relay/events/pan_gestures.h"
#include "input_relay/events/system_gestures.h"
#include "input_relay/plugin_log.h"

namespace tavrix::input_relay {

// Member order matters: members are built from top to bottom and destroyed in reverse. The
// platform comes first because the operations are built on it, the keyboard precedes the system
// gestures that refer to it, and the table comes last.
struct InputRelayPlugin::Impl {
    std::unique_ptr<platform::Platform> platform;
    // Null until attachChannel runs; users of it must check.
    std::unique_ptr<engine::MethodChannel> methodChannel;
    MouseOperations mouse;
    KeyboardOperations keyboard;
    PanGestures pans;
    SystemGestures system;
    DisplayOperations displays;
    KernelTouchscreenOperations touchscreen;
    std::vector<MethodEntry> table;

    // The platform must not be null, as it is dereferenced at once. The initialisers below use the
    // member, because the parameter has already been moved from.
    Impl(std::unique_ptr<platform::Platform> p, std::function<void(engine::EncodableMap)> notify,
         DisplayOperations::DelayedRun delayedRun)
        : platform(std::move(p)),
          mouse(*platform),
          keyboard(*platform),
          pans(*platform),
          system(*platform, keyboard),
          displays(*platform, std::move(notify), std::move(delayedRun)),
          touchscreen(*platform),
          table(buildMethodTable({mouse, keyboard, pans, system, displays, touchscreen}))
    {
    }
};

void InputRelayPlugin::registerWith(engine::PluginRegistrar& registrar, std::unique_ptr<platform::Platform> platform,
                                    DisplayOperations::DelayedRun delayedRun)
{
    if (!platform)
        platform = platform::createPlatform();
    auto channel = std::make_unique<engine::MethodChannel>(registrar.messenger(), kChannelName);
    auto plugin = std::make_unique<InputRelayPlugin>(std::move(platform), std::move(delayedRun));
    // Must come before addPlugin, which takes the pointer away.
    plugin->attachChannel(std::move(channel));
    registrar.addPlugin(std::move(plugin));
}

InputRelayPlugin::InputRelayPlugin(std::unique_ptr<platform::Platform> platform,
                                   DisplayOperations::DelayedRun delayedRun)
    : d(std::make_unique<Impl>(
        std::move(platform),
        [this](engine::EncodableMap arguments) { sendDisplayConfigurationChanged(std::move(arguments)); },
        std::move(delayedRun)))
{
}

const std::vector<MethodEntry>& InputRelayPlugin::methodTable() const
{
    return d->table;
}

InputRelayPlugin::~InputRelayPlugin()
{
    // The messenger may outlive the plugin: stop it from calling into us.
    if (d->methodChannel)
        d->methodChannel->setMethodCallHandler({});
}

void InputRelayPlugin::attachChannel(std::unique_ptr<engine::MethodChannel> channel)
{
    d->methodChannel = std::move(channel);
    d->methodChannel->setMethodCallHandler(
        [this](const engine::MethodCall& call, engine::MethodResponder responder) { responder.reply(handle(call)); },
        callerThreadMethods());
}

engine::MethodResult InputRelayPlugin::handle(const engine::MethodCall& call)
{
    // Nothing may escape onto the platform thread's loop, and the plugin
    // never answers with an error: a call that broke is treated as absent.
    try {
        return dispatchMethodCall(d->table, call);
    } catch (const std::exception& e) {
        pluginLog(QStringLiteral(" ❌ 处理 %1 时出错: %2")
                      .arg(QString::fromStdString(call.method), QString::fromUtf8(e.what())));
    } catch (...) {
        pluginLog(QStringLiteral(" ❌ 处理 %1 时出现未知错误").arg(QString::fromStdString(call.method)));
    }
    // Reached only after an exception; a normal dispatch has already returned its own result.
    return engine::MethodResult::notImplemented();
}

platform::Platform& InputRelayPlugin::platform()
{
    return *d->platform;
}

void InputRelayPlugin::sendDisplayConfigurationChanged(engine::EncodableMap arguments)
{
    // A plugin built without registerWith has no channel; the notification is then logged and
    // dropped, not queued.
    if (!d->methodChannel) {
        pluginLog(QStringLiteral(" ❌ methodChannel 为空，无法通知UI端显示配置变化"));
        return;
    }
    d->methodChannel->invokeMethod(kDisplayChangedMethod, engine::EncodableValue(std::move(arguments)));
}

}  // namespace tavrix::input_relay
