#include "TAVRIX/command_line.h"

#include <cstdio>
#include <cstring>

namespace tavrix::host {

namespace {

constexpr const char* kHelp =
    "NAME\n"
    "    TAVRIX - companion for the TAVRIX portable USB touch monitor\n"
    "\n"
    "SYNOPSIS\n"
    "    TAVRIX [--help | --version]\n"
    "\n"
    "DESCRIPTION\n"
    "    Turns the monitor's touches into pointer, scroll, zoom and desktop gestures on the\n"
    "    monitor's own display, changes the monitor's on-screen-display settings and shows the\n"
    "    display arrangement. One instance runs at a time; it stays in the tray when its window\n"
    "    is closed.\n"
    "\n"
    "    The monitor's HID interfaces (/dev/hidraw*) must be open to the logged-in user: the udev\n"
    "    rule 60-tavrix-monitor.rules, installed with TAVRIX, grants that. Under a Wayland session\n"
    "    of GNOME or KDE Plasma, displays are changed through the compositor, which also handles\n"
    "    touch itself: TAVRIX keeps the touchscreen mapped to the monitor's display. On other\n"
    "    Wayland desktops display changes are refused.\n"
    "\n"
    "ENVIRONMENT\n"
    "    TAVRIX_PLATFORM   x11, mutter, kwin or sim: the input and display backend (default:\n"
    "                      under Wayland the compositor that answers, else x11 when an X display\n"
    "                      is reachable, else sim)\n"
    "    QT_QPA_PLATFORM   Qt's platform; wayland under a Wayland session, offscreen when no\n"
    "                      display server answers\n"
    "    TAVRIX_REPORT_FIRST_FRAME\n"
    "                      when set, prints \"first frame at <seconds> s (monotonic)\" once the window\n"
    "                      has shown its interface for the first time (start-up measurements)\n"
    "\n"
    "FILES\n"
    "    ~/.config/Tavrix/TAVRIX/preferences.json   preferences\n"
    "    ~/Documents/Tavrix/Log/log_N.log           log\n"
    "\n"
    "SEE ALSO\n"
    "    tavrix-osd --help, relayctl --help\n";

}  // namespace

void lineBufferStandardOutput()
{
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
}

std::optional<int> answerCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("TAVRIX %s\n", TAVRIX_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace tavrix::host
