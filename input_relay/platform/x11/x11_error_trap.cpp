#include "input_relay/platform/x11/x11_error_trap.h"

#include <atomic>

namespace tavrix::platform {
namespace {

std::atomic<int> g_firstError{0};

int recordError(Display*, XErrorEvent* event)
{
    int expected = 0;
    g_firstError.compare_exchange_strong(expected, event->error_code);
    return 0;
}

}  // namespace

XErrorTrap::XErrorTrap(Display* display) : m_display(display)
{
    XSync(m_display, False);
    g_firstError = 0;
    m_previous = XSetErrorHandler(recordError);
}

XErrorTrap::~XErrorTrap()
{
    finish();
}

int XErrorTrap::finish()
{
    if (!m_finished) {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
        m_finished = true;
    }
    return g_firstError;
}

}  // namespace tavrix::platform
