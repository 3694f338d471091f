#include "TAVRIX/host_channels.h"

#include "App/core/console.h"
#include "engine/platform_thread.h"

namespace tavrix::host {

HostChannels::HostChannels(engine::BinaryMessenger& messenger, engine::PlatformThread& thread, AutostartEntry autostart)
    : m_thread(thread),
      m_autostart(std::move(autostart)),
      m_launchAtStartup(messenger, kLaunchAtStartup),
      m_language(messenger, kLanguage),
      m_dockClick(messenger, kDockClick)
{
}

HostChannels::~HostChannels()
{
    m_thread.runBlocking([this] {
        m_launchAtStartup.setMethodCallHandler({});
        m_language.setMethodCallHandler({});
    });
}

void HostChannels::install()
{
    m_thread.runBlocking([this] {
        m_launchAtStartup.setMethodCallHandler(
            [this](const engine::MethodCall& call, engine::MethodResponder responder) {
                handleLaunchAtStartup(call, std::move(responder));
            });
        m_language.setMethodCallHandler([this](const engine::MethodCall& call, engine::MethodResponder responder) {
            handleLanguage(call, std::move(responder));
        });
    });
}

void HostChannels::notifyShowWindow()
{
    m_thread.post([this] { m_dockClick.invokeMethod("showWindow"); });
}

void HostChannels::handleLaunchAtStartup(const engine::MethodCall& call, engine::MethodResponder responder)
{
    if (call.method == "launchAtStartupIsEnabled") {
        responder.success(m_autostart.isEnabled());
        return;
    }
    if (call.method != "launchAtStartupSetEnabled") {
        responder.notImplemented();
        return;
    }
    // Arguments that are not a map set nothing; the reply is still success.
    if (!call.arguments.isMap()) {
        responder.success();
        return;
    }
    const engine::EncodableValue* wanted = std::get<engine::EncodableMap>(call.arguments).find("setEnabledValue");
    if (!wanted || !wanted->isBool()) {
        responder.error("INVALID_ARGUMENT", "setEnabledValue must be a boolean");
        return;
    }
    // A refused write shows in the next launchAtStartupIsEnabled.
    if (!m_autostart.setEnabled(std::get<bool>(*wanted)))
        Console::print(QStringLiteral("⚠️ 开机启动设置失败: ") + m_autostart.path());
    responder.success();
}

void HostChannels::handleLanguage(const engine::MethodCall& call, engine::MethodResponder responder)
{
    if (call.method != "updateMenuLanguage") {
        responder.notImplemented();
        return;
    }
    if (!call.arguments.isString()) {
        responder.error("INVALID_ARGUMENT", "Language argument is required");
        return;
    }
    const QString code = QString::fromStdString(std::get<std::string>(call.arguments));
    m_thread.post([code] { Console::print(QStringLiteral("菜单语言已更新为: ") + code); });
    responder.success();
}

}  // namespace tavrix::host
