#include "App/utils/launch_at_startup.h"

#include "App/utils/log.h"
#include "engine/method_channel.h"

namespace tavrix {

namespace {

std::unique_ptr<engine::MethodChannel>& channel()
{
    static std::unique_ptr<engine::MethodChannel> instance;
    return instance;
}

}  // namespace

void LaunchAtStartup::setup(const QString& appName, const QString& appPath, engine::BinaryMessenger* messenger)
{
    channel() = messenger ? std::make_unique<engine::MethodChannel>(*messenger, kChannel) : nullptr;
    Log::i(QStringLiteral("开机启动已配置: %1 (%2)").arg(appName, appPath));
}

QCoro::Task<bool> LaunchAtStartup::isEnabled()
{
    if (!channel())
        co_return false;
    const engine::MethodResult result = co_await channel()->call("launchAtStartupIsEnabled");
    co_return result.isSuccess() && result.value().isBool() && std::get<bool>(result.value());
}

QCoro::Task<void> LaunchAtStartup::setEnabled(bool enabled)
{
    if (!channel())
        co_return;
    const bool current = co_await isEnabled();
    if (current == enabled)
        co_return;
    engine::EncodableMap arguments;
    arguments.set("setEnabledValue", enabled);
    co_await channel()->call("launchAtStartupSetEnabled", engine::EncodableValue(std::move(arguments)));
}

}  // namespace tavrix
