#include "input_relay/platform/platform.h"

#include "input_relay/platform/backends.h"
#include "input_relay/platform/color_system.h"
#include "input_relay/platform/desktop_actions.h"
#include "input_relay/platform/display_system.h"
#include "input_relay/platform/event_poster.h"
#include "input_relay/platform/kernel_touchscreen.h"
#include "input_relay/platform/session_notice.h"
#include "input_relay/plugin_log.h"
#include "engine/desktop_session.h"

#include <QByteArray>

namespace tavrix::platform {

Platform::Platform() = default;
Platform::~Platform() = default;
Platform::Platform(Platform&&) noexcept = default;
Platform& Platform::operator=(Platform&&) noexcept = default;

namespace {
std::unique_ptr<Platform> orSim(std::unique_ptr<Platform> platform, const char* asked, const char* missing)
{
    if (platform)
        return platform;
    input_relay::pluginLog(QStringLiteral(" ⚠️ 要求使用 %1 平台，但%2，改用模拟平台 (sim)")
                               .arg(QString::fromUtf8(asked), QString::fromUtf8(missing)));
    return createSimPlatform();
}

// Under Wayland the compositor that answers; nullptr for one we cannot talk to.
std::unique_ptr<Platform> compositorPlatform()
{
    if (auto mutter = createMutterPlatform())
        return mutter;
    return createKWinPlatform();
}
}  // namespace

std::unique_ptr<KernelTouchscreen> createKernelTouchscreen(Platform& platform)
{
    if (platform.name == "x11")
        return createX11KernelTouchscreen(platform);
    if (platform.name == "mutter" || platform.name == "kwin")
        return createCompositorTouchscreen(platform);
    return nullptr;
}

std::unique_ptr<Platform> createPlatform(const std::string& forced)
{
    std::string choice = forced;
    if (choice.empty())
        choice = qgetenv("TAVRIX_PLATFORM").toStdString();
    if (choice == "sim")
        return createSimPlatform();
    if (choice == "x11") {
        announceWaylandSessionOnce();
        return orSim(createX11Platform(), "x11", "无法连接 X11 显示");
    }
    if (choice == "mutter")
        return orSim(createMutterPlatform(), "mutter", "会话总线上没有 org.gnome.Mutter.DisplayConfig");
    if (choice == "kwin")
        return orSim(createKWinPlatform(), "kwin", "会话总线上没有 KWin 或没有安装 kscreen-doctor");
    if (!choice.empty())
        input_relay::pluginLog(
            QStringLiteral(" ⚠️ 未知的平台 \"%1\"，自动选择").arg(QString::fromStdString(choice)));
    if (engine::isWaylandSession()) {
        if (auto compositor = compositorPlatform())
            return compositor;
        // An unknown compositor: X11 reaches only XWayland, and display
        // changes are refused there with the notice.
        announceWaylandSessionOnce();
    }
    if (x11DisplayReachable()) {
        if (auto x11 = createX11Platform())
            return x11;
    }
    return createSimPlatform();
}

}  // namespace tavrix::platform
