/*
 * Classifies the session from environment variables, read afresh on each call; the desktop name
 * counts only once the session is known to be Wayland.
 */
#include "engine/desktop_session.h"

#include <QByteArray>
#include <QList>

namespace tavrix::engine {

bool isWaylandSession()
{
    return qgetenv("XDG_SESSION_TYPE").trimmed().toLower() == "wayland" || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

WaylandDesktop waylandDesktop()
{
    if (!isWaylandSession())
        return WaylandDesktop::none;
    // "ubuntu:GNOME", "KDE": a colon-separated list, most specific first.
    for (const QByteArray& name : qgetenv("XDG_CURRENT_DESKTOP").toUpper().split(':')) {
        // Whole entries are compared after uppercasing: "ubuntu:GNOME" passes over UBUNTU, then
        // matches.
        if (name.trimmed() == "GNOME")
            return WaylandDesktop::gnome;
        if (name.trimmed() == "KDE")
            return WaylandDesktop::plasma;
    }
    return WaylandDesktop::other;
}

}  // namespace tavrix::engine
