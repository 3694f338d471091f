// Qt headers before any X11 header: X11 defines macros that clash with Qt names.
#include "input_relay/platform/platform.h"
#include "input_relay/platform/x11/x11_error_trap.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

namespace tavrix::platform {
namespace {

using Handler = int (*)(Display*, XErrorEvent*);

struct Watch {
    int depth = 0;  // nested traps on one connection share the record
    std::vector<XErrorRecord> errors;
};

std::mutex g_mutex;
std::map<Display*, Watch> g_watched;
Handler g_previous = nullptr;  // a handler someone installed before ours; null: Xlib's default

int recordError(Display* display, XErrorEvent* event)
{
    Handler forward = nullptr;
    {
        std::lock_guard lock(g_mutex);
        const auto watch = g_watched.find(display);
        if (watch != g_watched.end()) {
            watch->second.errors.push_back({event->serial, event->error_code});
            return 0;
        }
        forward = g_previous;
    }
    if (forward)
        return forward(display, event);
    std::fprintf(stderr, "X error %d (request %d.%d, serial %lu) ignored\n", event->error_code, event->request_code,
                 event->minor_code, event->serial);
    return 0;
}

std::mutex g_lostMutex;
std::function<void()> g_lostListener;
std::atomic_bool g_lostReported{false};

// Runs on the thread whose request found the connection gone, with the
// connection unlocked. Returning is allowed: Xlib then calls the connection's
// exit handler (ours returns as well) and fails the request.
int connectionLost(Display* display)
{
    if (g_lostReported.exchange(true))
        return 0;
    std::fprintf(stderr, "The connection to the X server %s was lost.\n", DisplayString(display));
    std::function<void()> listener;
    {
        std::lock_guard lock(g_lostMutex);
        listener = g_lostListener;
    }
    if (listener)
        listener();
    return 0;
}

void keepConnectionDeadInstead(Display*, void*) { }

}  // namespace

void installXIOErrorHandler()
{
    static std::once_flag once;
    std::call_once(once, [] { XSetIOErrorHandler(connectionLost); });
}

void setXConnectionLostListener(std::function<void()> listener)
{
    {
        std::lock_guard lock(g_lostMutex);
        g_lostListener = std::move(listener);
    }
    // Again even when installed before: a toolkit connecting since then has put its own in place.
    XSetIOErrorHandler(connectionLost);
}

Display* openXConnection()
{
    installXErrorHandler();
    installXIOErrorHandler();
    Display* display = XOpenDisplay(nullptr);
    if (display)
        XSetIOErrorExitHandler(display, keepConnectionDeadInstead, nullptr);
    return display;
}

void installXErrorHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Setting null restores Xlib's default and returns what was there;
        // installing ours then returns the default itself, which tells the
        // two apart.
        const Handler before = XSetErrorHandler(nullptr);
        const Handler xlibDefault = XSetErrorHandler(recordError);
        std::lock_guard lock(g_mutex);
        g_previous = before == xlibDefault || before == recordError ? nullptr : before;
    });
}

XErrorTrap::XErrorTrap(Display* display) : m_display(display)
{
    installXErrorHandler();
    XSync(m_display, False);  // errors of earlier requests are not this trap's
    std::lock_guard lock(g_mutex);
    Watch& watch = g_watched[m_display];
    if (watch.depth++ == 0)
        watch.errors.clear();
    m_start = watch.errors.size();
}

XErrorTrap::~XErrorTrap()
{
    finish();
    std::lock_guard lock(g_mutex);
    const auto watch = g_watched.find(m_display);
    if (watch != g_watched.end() && --watch->second.depth == 0)
        g_watched.erase(watch);
}

int XErrorTrap::finish()
{
    if (!m_finished) {
        XSync(m_display, False);
        m_finished = true;
    }
    const auto all = errors();
    return all.empty() ? 0 : all.front().code;
}

std::vector<XErrorRecord> XErrorTrap::errors() const
{
    std::lock_guard lock(g_mutex);
    const auto watch = g_watched.find(m_display);
    if (watch == g_watched.end() || watch->second.errors.size() <= m_start)
        return {};
    return {watch->second.errors.begin() + static_cast<std::ptrdiff_t>(m_start), watch->second.errors.end()};
}

int XErrorTrap::errorBetween(unsigned long first, unsigned long last) const
{
    for (const XErrorRecord& error : errors())
        if (error.serial >= first && error.serial < last)
            return error.code;
    return 0;
}

}  // namespace tavrix::platform
