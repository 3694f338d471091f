#pragma once
// Collects X protocol errors raised between construction and finish()
// instead of letting Xlib's default handler end the process.

#include <X11/Xlib.h>

namespace tavrix::platform {

class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits for the server to process everything sent so far; returns the
    // first error code seen (0: none).
    int finish();

private:
    Display* m_display;
    int (*m_previous)(Display*, XErrorEvent*) = nullptr;
    bool m_finished = false;
};

}  // namespace tavrix::platform
