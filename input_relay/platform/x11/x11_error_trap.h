#pragma once
// X protocol errors of the plugin's connections. One error handler is
// installed for the whole process, once (installXErrorHandler), and never
// swapped: it records each error against the connection it came from, so an
// error can never end the process and an error on another connection (Qt's
// own, say) is never counted as ours. A trap collects the errors of one
// connection between its construction and finish().

#include <X11/Xlib.h>

#include <functional>
#include <vector>

namespace tavrix::platform {

// A connection of the plugin's own, opened with the handlers below: an X
// protocol error never ends the process, and neither does the connection's
// loss (the X server ended: a logout, a display manager restart). Xlib's
// default answer to a loss is exit() from whichever thread noticed it, several
// at once when several threads hold connections; here the connection only goes
// dead (every later request on it fails at once) and the listener of
// setXConnectionLostListener hears of it. Null when no display answers.
Display* openXConnection();

// Installs the process's connection-loss handler (once) in place of whatever
// was installed before (Qt's ends the process); later calls do nothing.
void installXIOErrorHandler();

// Installs the handler; later calls do nothing. Errors on connections no trap
// watches go to the handler that was installed before, if there was one, and
// are otherwise ignored (Xlib's default handler would end the process).
void installXErrorHandler();

struct XErrorRecord {
    unsigned long serial = 0;  // of the request that failed
    int code = 0;
};

class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits for the server to process everything sent so far; returns the
    // first error code seen (0: none).
    int finish();
    // The errors seen so far (requests with replies report theirs at once,
    // others after finish()).
    std::vector<XErrorRecord> errors() const;
    // The first error of a request with a serial in [first, last), 0 when none.
    int errorBetween(unsigned long first, unsigned long last) const;

private:
    Display* m_display;
    size_t m_start = 0;  // errors recorded before this trap began (an outer trap's)
    bool m_finished = false;
};

}  // namespace tavrix::platform
