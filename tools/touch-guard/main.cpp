// tavrix-touch-guard VENDOR PRODUCT OWNER
//
// Started by TAVRIX, with a pipe from it as standard input, when it switches
// the monitor's kernel touchscreen (USB VENDOR:PRODUCT, decimal) off; OWNER
// is TAVRIX's process id. Reads until the pipe closes: TAVRIX has ended,
// whichever way. If TAVRIX had not switched its devices on again by then (the
// record on the root window still names them, under OWNER), switches them on. Then ends: it
// holds no X connection while it waits and leaves nothing behind.

#include "input_relay/platform/x11/x11_error_trap.h"
#include "input_relay/platform/x11/x11_input_device.h"

#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: tavrix-touch-guard VENDOR PRODUCT OWNER (started by TAVRIX, not by hand)\n", stderr);
        return 2;
    }
    const auto vendor = static_cast<uint16_t>(std::strtoul(argv[1], nullptr, 10));
    const auto product = static_cast<uint16_t>(std::strtoul(argv[2], nullptr, 10));
    const long owner = std::strtol(argv[3], nullptr, 10);
    // A terminal's Ctrl+C or hang-up ends TAVRIX; the guard has its work still to do.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);

    char buffer[64];
    while (true) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EINTR))
            break;
    }

    Display* display = tavrix::platform::openXConnection();
    if (!display)
        return 0;  // the X server ended too: its devices with it
    const int restored = tavrix::platform::x11::restoreRecordedDevices(display, vendor, product, owner);
    XCloseDisplay(display);
    if (restored > 0)
        std::fprintf(stderr,
                     "tavrix-touch-guard: TAVRIX (process %ld) ended with the touchscreen off: switched "
                     "%d device(s) on again\n",
                     owner, restored);
    return 0;
}
