#include "App/utils/launch_at_startup.h"

namespace tavrix {

namespace {

std::unique_ptr<LaunchAtStartup> g_instance;

engine::EncodableValue setArguments(bool enabled)
{
    return engine::EncodableMap{{"setEnabledValue", enabled}};
}

}  // namespace

LaunchAtStartup::LaunchAtStartup(engine::BinaryMessenger* messenger)
    : m_channel(messenger ? std::make_unique<engine::MethodChannel>(*messenger, kChannelName) : nullptr)
{
}

QCoro::Task<engine::EncodableValue> LaunchAtStartup::call(std::string method, engine::EncodableValue arguments)
{
    if (!m_channel)
        throw LaunchAtStartupError("launch_at_startup: no host channel");
    const engine::MethodResult result = co_await m_channel->call(method, std::move(arguments));
    if (result.isNotImplemented())
        throw LaunchAtStartupError("launch_at_startup: the host does not implement " + method);
    if (result.isError()) {
        throw LaunchAtStartupError("launch_at_startup: " + method + " failed: " + result.error().code + " "
                                   + result.error().message);
    }
    co_return result.value();
}

QCoro::Task<bool> LaunchAtStartup::isEnabled()
{
    const engine::EncodableValue value = co_await call("launchAtStartupIsEnabled", engine::EncodableValue());
    const std::optional<bool> enabled = value.toBool();
    if (!enabled)
        throw LaunchAtStartupError("launch_at_startup: launchAtStartupIsEnabled did not answer a boolean");
    co_return *enabled;
}

QCoro::Task<bool> LaunchAtStartup::setEnabled(bool wanted)
{
    const bool current = co_await isEnabled();
    if (current == wanted)
        co_return true;
    co_await call("launchAtStartupSetEnabled", setArguments(wanted));
    co_return true;
}

LaunchAtStartup& LaunchAtStartup::instance()
{
    if (!g_instance)
        g_instance = std::make_unique<LaunchAtStartup>(nullptr);
    return *g_instance;
}

void LaunchAtStartup::attach(engine::BinaryMessenger* messenger)
{
    g_instance = std::make_unique<LaunchAtStartup>(messenger);
}

}  // namespace tavrix
