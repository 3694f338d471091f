#pragma once
// What TAVRIX says about the desktop session it runs in: under Wayland, what
// it does on this desktop and what the desktop does itself (in the interface
// language; empty in an X11 session). The window shows it above the pages,
// and the log gets it once at start-up.

#include <QString>

namespace tavrix {

QString desktopSessionNotice();
void logDesktopSession();

}  // namespace tavrix
