#include "input_relay/platform/session_notice.h"

#include "engine/desktop_session.h"
#include "input_relay/plugin_log.h"

#include <atomic>

namespace tavrix::platform {

void announceWaylandSessionOnce()
{
    static std::atomic<bool> shown{false};
    if (engine::isWaylandSession() && !shown.exchange(true))
        input_relay::pluginLog(QStringLiteral(
            " ⚠️ Wayland session: TAVRIX reaches only XWayland here (neither GNOME's nor KDE Plasma's "
            "display configuration answers), so display changes are refused"));
}

bool displayChangesIgnored(const Platform& platform)
{
    return platform.name == "x11" && engine::isWaylandSession();
}

}  // namespace tavrix::platform
