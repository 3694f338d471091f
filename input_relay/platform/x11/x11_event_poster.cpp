// Qt headers before any X11 header: X11 defines macros that clash with Qt names.
#include "input_relay/plugin_log.h"
#include "input_relay/platform/x11/x11_keymap.h"
#include "input_relay/platform/x11/x11_event_poster.h"
#include "input_relay/platform/x11/x11_error_trap.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavrix::platform::x11 {

using input_relay::pluginLog;

namespace {
// X reports a wheel step as a press and release of a button, by convention 4 to 7 for up, down,
// left and right. Button 2 is the middle one.
constexpr unsigned kLeftButton = 1;
constexpr unsigned kRightButton = 3;
constexpr unsigned kWheelUp = 4;
constexpr unsigned kWheelDown = 5;
constexpr unsigned kWheelLeft = 6;
constexpr unsigned kWheelRight = 7;

// Root coordinates are 16-bit on the wire; anything further is off screen.
int clampCoordinate(double v)
{
    // Rounds before clamping: 1919.6 becomes 1920 and 40000 becomes 32767. NaN and infinities must
    // be kept out by the caller, as toRoot does.
    return static_cast<int>(std::clamp(std::lround(v), -32768L, 32767L));
}
}  // namespace

// Null only when no connection can be opened. Without XTest the poster is still created, but
// post() and postChord() then return false.
std::unique_ptr<X11EventPoster> X11EventPoster::open(MainOriginSource mainOrigin)
{
    Display* display = openXConnection();
    if (!display)
        return nullptr;
    return std::unique_ptr<X11EventPoster>(new X11EventPoster(display, std::move(mainOrigin)));
}

// Takes ownership of the connection, which the destructor closes.
X11EventPoster::X11EventPoster(_XDisplay* display, MainOriginSource mainOrigin)
    : m_display(display), m_mainOriginSource(std::move(mainOrigin))
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    m_xtest = XTestQueryExtension(m_display, &eventBase, &errorBase, &major, &minor);
    if (!m_xtest)
        pluginLog(QStringLiteral(" ❌ X 服务器没有 XTest 扩展，无法发送输入事件"));
    int randrError = 0;
    // These notifications are what marks the cached origin stale. Without RandR the base becomes
    // -1, which makes mainOrigin() ask its source on each call.
    if (XRRQueryExtension(m_display, &m_randrEventBase, &randrError)) {
        XRRSelectInput(m_display, DefaultRootWindow(m_display),
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    } else {
        m_randrEventBase = -1;
    }
    unsigned char map[256];
    // Only the returned button count is used, not the mapping itself; buttonExists() checks
    // against it.
    m_buttonCount = XGetPointerMapping(m_display, map, sizeof map);
}

X11EventPoster::~X11EventPoster()
{
    // Must come before the close: the releases are only queued here, and XCloseDisplay sends them
    // with its final sync. Otherwise keys pressed by a key down could stay down on the server.
    releaseModifiers(std::exchange(m_heldModifiers, {}));
    XCloseDisplay(m_display);
}

void X11EventPoster::drainRandrEvents()
{
    // XPending is above zero here, so XNextEvent has an event to return and does not block. Events
    // other than RandR's are dropped.
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        // RandR has two event types, the base itself (screen change) and base + RRNotify (CRTC and
        // output changes).
        if (m_randrEventBase >= 0 && event.type >= m_randrEventBase && event.type <= m_randrEventBase + RRNotify) {
            // Xlib caches the screen's size and refreshes it only when handed the event.
            XRRUpdateConfiguration(&event);
            m_originStale = true;
        }
    }
}

QPoint X11EventPoster::mainOrigin()
{
    // Drained first, so that a layout change which has already arrived invalidates the cache
    // before it is used.
    drainRandrEvents();
    if (m_originStale) {
        m_origin = m_mainOriginSource ? m_mainOriginSource() : QPoint(0, 0);
        m_originStale = m_randrEventBase < 0;  // without RandR events, ask every time
    }
    return m_origin;
}

// Adds the main display's root position to a global point. With the main display at root (1920,
// 0), global (-100, 50) becomes root (1820, 50). Null for NaN or infinite coordinates.
std::optional<QPoint> X11EventPoster::toRoot(QPointF p)
{
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
        return std::nullopt;
    const QPoint origin = mainOrigin();
    return QPoint(clampCoordinate(p.x() + origin.x()), clampCoordinate(p.y() + origin.y()));
}

QPointF X11EventPoster::currentPointerLocation()
{
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    // Fails when the pointer is on another screen of the server; the result is then (0, 0), the
    // main display's top-left.
    if (!XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &rootX, &rootY, &winX, &winY, &mask))
        return {};
    const QPoint origin = mainOrigin();
    return QPointF(rootX - origin.x(), rootY - origin.y());
}

bool X11EventPoster::buttonExists(unsigned button) const
{
    // X numbers buttons from 1, so with a count of 5 the horizontal wheel buttons 6 and 7 do not
    // exist.
    return button >= 1 && static_cast<int>(button) <= m_buttonCount;
}

// Returns just the keys this call pressed, in order, so the caller can release those and leave
// modifiers held by an earlier key down alone.
std::vector<uint8_t> X11EventPoster::pressModifiers(uint64_t flags, bool commandAsControl)
{
    std::vector<uint8_t> pressed;
    for (KeySymbol sym : modifierKeysyms(flags, commandAsControl)) {
        const KeyCode code = XKeysymToKeycode(m_display, sym);
        // Keycode 0 means the keyboard has no key for this keysym; that modifier is left out and
        // the rest still go.
        if (code == 0)
            continue;
        const bool alreadyHeld =
            std::find(m_heldModifiers.begin(), m_heldModifiers.end(), code) != m_heldModifiers.end();
        // Two keysyms may share a keycode, so this call's own presses are checked as well.
        if (alreadyHeld || std::find(pressed.begin(), pressed.end(), code) != pressed.end())
            continue;
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        pressed.push_back(code);
    }
    return pressed;
}

void X11EventPoster::releaseModifiers(const std::vector<uint8_t>& keys)
{
    // Releases in reverse order of pressing, as a hand would let go of a chord.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        XTestFakeKeyEvent(m_display, *it, False, CurrentTime);
}

bool X11EventPoster::postMotion(const InputEvent& event)
{
    const auto root = toRoot(event.location);
    if (!root) {
        pluginLog(QStringLiteral(" ❌ 坐标不是有限数值，事件未发送"));
        return false;
    }
    // Screen -1 is the one the pointer is on. The last argument is a delay in milliseconds;
    // CurrentTime is 0, so there is no wait.
    XTestFakeMotionEvent(m_display, -1, root->x(), root->y(), CurrentTime);
    return true;
}

bool X11EventPoster::postButton(const InputEvent& event, unsigned button, bool press)
{
    // A button event carries no position of its own and lands where the pointer is, so the motion
    // goes first.
    if (!postMotion(event))
        return false;
    const std::vector<uint8_t> modifiers = event.flags ? pressModifiers(*event.flags, false) : std::vector<uint8_t>{};
    XTestFakeButtonEvent(m_display, button, press ? True : False, CurrentTime);
    releaseModifiers(modifiers);
    return true;
}

bool X11EventPoster::clickWheel(unsigned button, int clicks)
{
    // Checked before the button's existence, so an axis with nothing to scroll succeeds even on a
    // pointer without that wheel.
    if (clicks <= 0)
        return true;
    if (!buttonExists(button)) {
        pluginLog(QStringLiteral(" ❌ 指针设备没有滚轮按钮 %1").arg(button));
        return false;
    }
    if (clicks > kMaxWheelClicks) {
        pluginLog(QStringLiteral(" ⚠️ 滚轮格数 %1 过大，只发送 %2 格").arg(clicks).arg(kMaxWheelClicks));
        clicks = kMaxWheelClicks;
    }
    for (int i = 0; i < clicks; ++i) {
        XTestFakeButtonEvent(m_display, button, True, CurrentTime);
        XTestFakeButtonEvent(m_display, button, False, CurrentTime);
    }
    return true;
}

bool X11EventPoster::postScroll(const InputEvent& event)
{
    // The wheel acts on the window under the pointer: scroll there, then put
    // the pointer back where it was, since a scroll does not move it.
    const QPointF before = currentPointerLocation();
    if (!postMotion(event))
        return false;
    // Command+wheel zooms on a Mac; X applications zoom with Control+wheel.
    const std::vector<uint8_t> modifiers = event.flags ? pressModifiers(*event.flags, true) : std::vector<uint8_t>{};
    // Zooming uses the vertical wheel alone; horizontal stays 0.
    const bool zoom = event.flags && (*event.flags & EventFlags::command);
    int64_t vertical = 0, horizontal = 0;
    if (zoom) {
        vertical = m_wheel.zoomClicks(event.wheelCount >= 1 ? event.wheel1 : 0);
    } else {
        // The fixed-point deltas hold the exact line counts the integer deltas truncate.
        using Axis = X11WheelCalibration::Axis;
        // Without the fixed-point field the integer delta is used, and 0 when the event has no
        // such axis.
        vertical = m_wheel.scrollClicks(Axis::vertical,
                                        event.doubleField(EventField::scrollWheelEventFixedPtDeltaAxis1)
                                            .value_or(event.wheelCount >= 1 ? event.wheel1 : 0));
        horizontal = m_wheel.scrollClicks(Axis::horizontal,
                                          event.doubleField(EventField::scrollWheelEventFixedPtDeltaAxis2)
                                              .value_or(event.wheelCount >= 2 ? event.wheel2 : 0));
    }
    auto clicks = [](int64_t v) {
        return static_cast<int>(std::min<int64_t>(std::llabs(v), std::numeric_limits<int>::max()));
    };
    // A positive delta is up or left. Zero selects down or right, but clickWheel() then sends
    // nothing.
    bool ok = clickWheel(vertical > 0 ? kWheelUp : kWheelDown, clicks(vertical));
    // The call stands before "&& ok" so that the horizontal clicks are sent even when the vertical
    // ones failed.
    ok = clickWheel(horizontal > 0 ? kWheelLeft : kWheelRight, clicks(horizontal)) && ok;
    releaseModifiers(modifiers);
    if (const auto back = toRoot(before))
        XTestFakeMotionEvent(m_display, -1, back->x(), back->y(), CurrentTime);
    return ok;
}

bool X11EventPoster::postKey(const InputEvent& event, bool press)
{
    const auto sym = keysymForKeyCode(event.keyCode);
    const KeyCode code = sym ? XKeysymToKeycode(m_display, *sym) : 0;
    if (code == 0) {
        pluginLog(QStringLiteral(" ⚠️ 键码 %1 在 X11 上没有对应的按键，未发送").arg(event.keyCode));
        // A key up that cannot be sent still ends the press, so the held modifiers are let go.
        if (!press)
            releaseModifiers(std::exchange(m_heldModifiers, {}));
        return false;
    }
    // Modifiers stay down from the key down to its key up, like the flags on
    // both events of a Mac key press, and never stay down after it.
    const std::vector<uint8_t> pressed = event.flags ? pressModifiers(*event.flags, false) : std::vector<uint8_t>{};
    // Kept for the key up. A repeated key down finds them here and does not press them again;
    // modifiers first pressed on the key up are added too and released just below.
    m_heldModifiers.insert(m_heldModifiers.end(), pressed.begin(), pressed.end());
    XTestFakeKeyEvent(m_display, code, press ? True : False, CurrentTime);
    if (!press)
        releaseModifiers(std::exchange(m_heldModifiers, {}));
    return true;
}

bool X11EventPoster::postChord(const std::vector<QString>& keyNames)
{
    if (!m_xtest || keyNames.empty())
        return false;
    // All names are resolved before anything is pressed, so an unknown one leaves no key down.
    std::vector<KeyCode> codes;
    for (const QString& name : keyNames) {
        const KeySym sym = XStringToKeysym(name.toLatin1().constData());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(m_display, sym);
        if (code == 0) {
            pluginLog(
                QStringLiteral(" ⚠️ 快捷键中的按键 \"%1\" 在此键盘上不存在，未发送").arg(name));
            return false;
        }
        codes.push_back(code);
    }
    // Control_L, Alt_L, Left go down in that order and come up as Left, Alt_L, Control_L.
    for (KeyCode code : codes)
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        XTestFakeKeyEvent(m_display, *it, False, CurrentTime);
    // Chords do not pass through post(), so they need their own sync.
    XSync(m_display, False);
    return true;
}

bool X11EventPoster::post(const InputEvent& event)
{
    if (!m_xtest)
        return false;
    bool posted = false;
    switch (event.type) {
    case EventType::mouseMoved:
    case EventType::leftMouseDragged:
        posted = postMotion(event);
        break;
    case EventType::leftMouseDown:
    case EventType::leftMouseUp:
        posted = postButton(event, kLeftButton, event.type == EventType::leftMouseDown);
        break;
    case EventType::rightMouseDown:
    case EventType::rightMouseUp:
        posted = postButton(event, kRightButton, event.type == EventType::rightMouseDown);
        break;
    case EventType::scrollWheel:
        posted = postScroll(event);
        break;
    case EventType::keyDown:
    case EventType::keyUp:
        posted = postKey(event, event.type == EventType::keyDown);
        break;
    case EventType::otherMouseDown:
        // Three-finger swipes reach X11 as desktop shortcuts instead.
        pluginLog(QStringLiteral(" ⚠️ X11 没有多指平移手势，平移事件未发送"));
        return false;
    case EventType::otherMouseDragged:
    case EventType::otherMouseUp:
    case EventType::flagsChanged:
        return false;
    }
    // Wait until the server has taken the events, so a reply to the caller
    // means the input is there.
    XSync(m_display, False);
    // The sync above also runs after a failure, because a key up without a mapping may have queued
    // modifier releases.
    return posted;
}

}  // namespace tavrix::platform::x11
