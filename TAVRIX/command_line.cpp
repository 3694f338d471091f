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
    "    TAVRIX [--help | --version] [Qt options such as -platform NAME or -style NAME]\n"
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
    "                      has shown its interface for the first time, then \"frame at <seconds> s,\n"
    "                      pending <n>\" per frame (n: pages and images still loading; start-up\n"
    "                      measurements)\n"
    "\n"
    "FILES\n"
    "    ~/.config/Tavrix/TAVRIX/preferences.json   preferences\n"
    "    ~/Documents/Tavrix/Log/log_N.log           log\n"
    "\n"
    "EXIT STATUS\n"
    "    0  quit by the user or by SIGTERM/SIGINT, or another copy was already running\n"
    "    1  the X server went away (a logout), or the program could not start\n"
    "    2  usage error (an unknown argument)\n"
    "\n"
    "SEE ALSO\n"
    "    tavrix-osd --help, relayctl --help\n";

// The options Qt's application object reads itself (what a session manager
// restarting the program passes, -session, among them), with or without a
// value of their own.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"style", true},
    {"stylesheet", true},
    {"name", true},
    {"title", true},
    {"qmljsdebugger", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
};

// How many arguments a Qt option at argv[i] takes up (1 or 2); 0 when it is
// none of Qt's, or its value is missing.
int qtOptionLength(int i, int argc, char** argv)
{
    const char* arg = argv[i];
    if (arg[0] != '-')
        return 0;
    const char* name = arg[1] == '-' ? arg + 2 : arg + 1;
    const char* equals = std::strchr(name, '=');
    const size_t nameLength = equals ? static_cast<size_t>(equals - name) : std::strlen(name);
    for (const QtOption& option : kQtOptions) {
        if (std::strlen(option.name) != nameLength || std::strncmp(option.name, name, nameLength) != 0)
            continue;
        if (!option.takesValue)
            return equals ? 0 : 1;
        if (equals)
            return 1;
        return i + 1 < argc ? 2 : 0;
    }
    return 0;
}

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
    for (int i = 1; i < argc;) {
        const int length = qtOptionLength(i, argc, argv);
        if (length == 0) {
            std::fprintf(stderr, "TAVRIX: unknown argument \"%s\"\n\n", argv[i]);
            std::fputs(kHelp, stderr);
            return kExitUsage;
        }
        i += length;
    }
    return std::nullopt;
}

}  // namespace tavrix::host
