#pragma once
// X protocol errors of the plugin's connections. One error handler is
// installed for the whole process, once (installXErrorHandler), and never
// swapped: it records each error against the connection it came from, so an
// error can never end the process and an error on another connection (Qt's
// own, say) is never counted as ours. A trap collects the errors of one
// connection between its construction and finish().

#include <X11/Xlib.h>

#include <vector>

namespace tavrix::platform {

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
