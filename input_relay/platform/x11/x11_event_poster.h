#pragma once
// Posts the plugin's events on an X server through XTest: pointer moves and
// drags as motion, left/right buttons as buttons 1/3, wheels as buttons 4-7,
// keys with their modifiers held around them. Positions are translated
// between the plugin's space and the root window's (see x11_main_display.h).

#include "input_relay/platform/event_poster.h"

#include <QPoint>

#include <memory>
#include <optional>
#include <vector>

struct _XDisplay;  // Xlib's Display, without Xlib's macros in every includer

namespace tavrix::platform::x11 {

class X11EventPoster : public EventPoster {
public:
    // nullptr when no X display can be opened.
    static std::unique_ptr<X11EventPoster> open();
    ~X11EventPoster() override;

    bool post(const InputEvent& event) override;
    QPointF currentPointerLocation() override;

    // Whether events can be delivered at all (the XTest extension is there).
    bool xtestAvailable() const { return m_xtest; }

    // At most this many wheel clicks per scroll event and axis.
    static constexpr int kMaxWheelClicks = 100;

private:
    explicit X11EventPoster(_XDisplay* display);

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
    bool m_xtest = false;
    int m_randrEventBase = -1;
    bool m_originStale = true;
    QPoint m_origin;
    int m_buttonCount = 0;
    std::vector<uint8_t> m_heldModifiers;  // X key codes  // held from a key down to its key up
};

}  // namespace tavrix::platform::x11
