#pragma once
// Posts the plugin's events on an X server through XTest: pointer moves and
// drags as motion, left/right buttons as buttons 1/3, wheels as buttons 4-7,
// keys with their modifiers held around them. The plugin's space has its
// origin at the main display's top-left, the root window's at the corner of
// the screen's bounding box: positions are translated by the main display's
// root position, asked again only after the screen configuration changed.

#include "input_relay/platform/event_poster.h"
#include "input_relay/platform/x11/x11_wheel_calibration.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct _XDisplay;  // Xlib's Display, without Xlib's macros in every includer

namespace tavrix::platform::x11 {

class X11EventPoster : public EventPoster {
public:
    // Where the main display's top-left lies in root coordinates (the
    // display side decides which display is main).
    using MainOriginSource = std::function<QPoint()>;

    // nullptr when no X display can be opened. Without a source the main
    // display is taken to sit at the root origin.
    static std::unique_ptr<X11EventPoster> open(MainOriginSource mainOrigin = {});
    ~X11EventPoster() override;

    bool post(const InputEvent& event) override;
    QPointF currentPointerLocation() override;

    // Presses the keys in order and releases them in reverse (a shortcut).
    // False, with nothing pressed, when a name is no keysym or no key of this
    // keyboard produces it.
    bool postChord(const std::vector<QString>& keyNames);

    // Whether events can be delivered at all (the XTest extension is there).
    bool xtestAvailable() const { return m_xtest; }

    // At most this many wheel clicks per scroll event and axis.
    static constexpr int kMaxWheelClicks = 100;

private:
    X11EventPoster(_XDisplay* display, MainOriginSource mainOrigin);

    bool postMotion(const InputEvent& event);
    bool postButton(const InputEvent& event, unsigned button, bool press);
    bool postScroll(const InputEvent& event);
    bool postKey(const InputEvent& event, bool press);
    bool clickWheel(unsigned button, int clicks);

    // Presses the modifier keys of `flags` not held yet; returns what it pressed.
    std::vector<uint8_t> pressModifiers(uint64_t flags, bool commandAsControl);
    void releaseModifiers(const std::vector<uint8_t>& keys);
    std::optional<QPoint> toRoot(QPointF p);
    QPoint mainOrigin();
    void drainRandrEvents();
    bool buttonExists(unsigned button) const;

    _XDisplay* m_display;
    MainOriginSource m_mainOriginSource;
    bool m_xtest = false;
    int m_randrEventBase = -1;
    bool m_originStale = true;
    QPoint m_origin;
    int m_buttonCount = 0;
    std::vector<uint8_t> m_heldModifiers;  // X key codes  // held from a key down to its key up
    X11WheelCalibration m_wheel;
};

}  // namespace tavrix::platform::x11
