#include "App/utils/desktop_session_log.h"

#include "App/utils/log.h"
#include "engine/desktop_session.h"

namespace tavrix {

QString desktopSessionNotice()
{
    switch (engine::waylandDesktop()) {
    case engine::WaylandDesktop::none:
        return {};
    case engine::WaylandDesktop::gnome:
        return qtTrId("wayland_notice_gnome");
    case engine::WaylandDesktop::plasma:
        return qtTrId("wayland_notice_plasma");
    case engine::WaylandDesktop::other:
        break;
    }
    return qtTrId("wayland_notice_other");
}

void logDesktopSession()
{
    if (const QString notice = desktopSessionNotice(); !notice.isEmpty())
        Log::w(notice);
}

}  // namespace tavrix
