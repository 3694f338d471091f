/*
 * Collects raw pointer motion and button presses from an X server on a background thread and
 * reports when they arrived. start() opens the connection, selects the events and then launches
 * run(), which reads until the destructor stops it. run() appends stamped batches to a list under
 * the mutex and wakes waitFor(), while events() copies that same list.
 */
#include "bench/xi_raw_listener.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace tavrix::bench {

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

XiRawListener::~XiRawListener()
{
    // run() uses the connection, so the thread must be joined before the display is closed. An
    // idle run() notices the flag within its 50 ms poll; after a failed start() there is no thread
    // to join.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_display)
        XCloseDisplay(m_display);
}

bool XiRawListener::start(const QByteArray& display)
{
    m_display = XOpenDisplay(display.constData());
    int event = 0, error = 0;
    if (!m_display || !XQueryExtension(m_display, "XInputExtension", &m_opcode, &event, &error)) {
        std::fprintf(stderr, "no X server or no XInput extension on %s\n", display.constData());
        return false;
    }
    int major = 2, minor = 2;
    if (XIQueryVersion(m_display, &major, &minor) != Success) {
        std::fprintf(stderr, "the X server on %s lacks XInput 2.2\n", display.constData());
        return false;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawMotion);
    XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
    XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
    // Waits until the server has processed the selection, so events injected after start() returns
    // are not missed.
    XSync(m_display, False);
    m_thread = std::thread([this] { run(); });
    return true;
}

void XiRawListener::run()
{
    pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
    while (!m_stop) {
        // Xlib may already hold queued events that poll() on the socket would not report, so the
        // queue is checked first. The timeout lets the loop look at m_stop again.
        if (XPending(m_display) == 0 && poll(&connection, 1, 50) <= 0)
            continue;
        // One stamp for everything that came in together: the moment it was there to read.
        const long long now = monotonicNs();
        std::vector<Event> batch;
        while (XPending(m_display) > 0) {
            XEvent e;
            XNextEvent(m_display, &e);
            XGenericEventCookie* cookie = &e.xcookie;
            if (cookie->type != GenericEvent || cookie->extension != m_opcode || !XGetEventData(m_display, cookie))
                continue;
            if (cookie->evtype == XI_RawMotion)
                batch.push_back({Kind::Motion, 0, now});
            else if (cookie->evtype == XI_RawButtonPress)
                batch.push_back({Kind::Press, static_cast<XIRawEvent*>(cookie->data)->detail, now});
            XFreeEventData(m_display, cookie);
        }
        if (batch.empty())
            continue;
        {
            const std::lock_guard lock(m_mutex);
            m_events.insert(m_events.end(), batch.begin(), batch.end());
        }
        m_arrived.notify_all();
    }
}

std::vector<XiRawListener::Event> XiRawListener::events() const
{
    const std::lock_guard lock(m_mutex);
    return m_events;
}

std::optional<long long> XiRawListener::waitFor(Kind kind, long long sinceNs, int timeoutMs) const
{
    std::optional<long long> found;
    std::unique_lock lock(m_mutex);
    // Events already recorded are checked before any waiting. Receipt times never decrease along
    // the list, so the walk can stop at the first older one: with sinceNs 100 and presses of
    // button 1 at 90, 110 and 130, it yields 110.
    m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        for (auto it = m_events.rbegin(); it != m_events.rend() && it->receivedNs >= sinceNs; ++it)
            if (it->kind == kind && (kind != Kind::Press || it->button == 1))
                found = it->receivedNs;  // walking back: the last one set is the first received
        return found.has_value();
    });
    return found;
}

}  // namespace tavrix::bench
