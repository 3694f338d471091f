#pragma once
// Displays of an X server through XRandR: each enabled output is a display
// whose id is its output XID. The plugin's global space has its origin at the
// main display's top-left (main: the primary output, else the output at the
// root origin, else the first); X root positions are translated both ways.
// Reads use XRRGetScreenResourcesCurrent (no hardware probe) and take the
// whole layout (outputs, CRTCs, modes, EDIDs) at once; a snapshot hold makes
// one question's reads share it. While change callbacks are registered (the
// server's RandR events listened to), the last reading is kept and answers
// later questions too, until any event reaches the connection. X headers stay
// out of this header: their macros clash with ordinary names.

#include "input_relay/platform/display_system_base.h"
#include "input_relay/platform/x11/edid.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct _XDisplay;

namespace tavrix::platform {

class X11DisplaySystem : public DisplaySystemBase {
public:
    // Opens its own connection (XOpenDisplay(nullptr)); nullptr when there is
    // no display or it lacks RandR 1.3.
    static std::unique_ptr<X11DisplaySystem> open();
    ~X11DisplaySystem() override;

    std::unique_ptr<SnapshotHold> holdSnapshot() override;
    std::optional<std::vector<DisplayId>> activeDisplays(uint32_t maxDisplays) override;
    DisplayId mainDisplay() override;
    int setMode(DisplayId display, const DisplayMode& mode) override;
    int setRotation(DisplayId display, int degrees) override;
    BeginConfigurationResult beginConfiguration() override;
    int registerReconfigurationCallback(ReconfigurationCallback callback, ReconfigurationToken* token) override;
    void removeReconfigurationCallback(ReconfigurationToken token) override;

    _XDisplay* connection() const;
    // How many times the layout was read from the server (measurements).
    uint64_t layoutReads() const;
    unsigned long rootWindow() const;
    std::optional<EdidInfo> edid(DisplayId display);

    // Root-window position <-> the plugin's global space.
    struct Point {
        double x = 0;
        double y = 0;
        bool operator==(const Point&) const = default;
    };
    Point rootToGlobal(Point root);
    Point globalToRoot(Point global);

    // Applies one configuration transaction's origins.
    int applyOrigins(const DisplayOrigins& origins);

    struct Impl;

private:
    explicit X11DisplaySystem(std::unique_ptr<Impl> impl);
    std::optional<DisplayRecord> record(DisplayId display) override;
    std::unique_ptr<Impl> d;
};

}  // namespace tavrix::platform
