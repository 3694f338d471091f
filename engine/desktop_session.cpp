#include "engine/desktop_session.h"

#include <QByteArray>

namespace tavrix::engine {

bool isWaylandSession()
{
    return qgetenv("XDG_SESSION_TYPE").trimmed().toLower() == "wayland" || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

QString waylandSessionNotice()
{
    return QStringLiteral(
        "⚠️ Wayland session: TAVRIX reaches only XWayland here. Touch gestures act on X11 windows only "
        "(native Wayland windows get no synthesized input), and resolution, rotation and arrangement "
        "changes are ignored by the compositor, so TAVRIX refuses them. The monitor's OSD settings work. "
        "For everything, log in to an X11 (Xorg) session.");
}

}  // namespace tavrix::engine
