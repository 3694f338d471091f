#include "input_relay/platform/platform.h"

#include "input_relay/platform/backends.h"
#include "input_relay/platform/color_system.h"
#include "input_relay/platform/desktop_actions.h"
#include "input_relay/platform/display_system.h"
#include "input_relay/platform/event_poster.h"
#include "input_relay/platform/session_notice.h"
#include "input_relay/plugin_log.h"

#include <QByteArray>

namespace tavrix::platform {

Platform::Platform() = default;
Platform::~Platform() = default;
Platform::Platform(Platform&&) noexcept = default;
Platform& Platform::operator=(Platform&&) noexcept = default;

namespace {
std::unique_ptr<Platform> x11OrSim(const char* why)
{
    if (auto x11 = createX11Platform())
        return x11;
    input_relay::pluginLog(QStringLiteral(" ⚠️ %1，但无法连接 X11 显示，改用模拟平台 (sim)")
                               .arg(QString::fromUtf8(why)));
    return createSimPlatform();
}
}  // namespace

std::unique_ptr<Platform> createPlatform(const std::string& forced)
{
    announceWaylandSessionOnce();
    std::string choice = forced;
    if (choice.empty())
        choice = qgetenv("TAVRIX_PLATFORM").toStdString();
    if (choice == "sim")
        return createSimPlatform();
    if (choice == "x11")
        return x11OrSim("要求使用 x11 平台");
    if (!choice.empty())
        input_relay::pluginLog(
            QStringLiteral(" ⚠️ 未知的平台 \"%1\"，自动选择").arg(QString::fromStdString(choice)));
    if (x11DisplayReachable()) {
        if (auto x11 = createX11Platform())
            return x11;
    }
    return createSimPlatform();
}

}  // namespace tavrix::platform
