#pragma once
// The display layout as a Wayland compositor's own configuration interface
// describes it (mutter's DisplayConfig, KWin through kscreen-doctor): outputs
// named by connector, modes with string ids, a position in the layout's
// units, a scale and a wl_output transform. Both backends read into this one
// model and write it back whole; everything that turns it into what the
// plugin reads (ids, bounds in points, degrees clockwise, the main display)
// is done here, once.

#include "input_relay/platform/display_system_base.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrix::platform::compositor {

struct OutputMode {
    QString id;     // the compositor's own mode id
    int width = 0;  // pixels, unturned
    int height = 0;
    double refreshRate = 0;  // Hz
    bool preferred = false;
    bool operator==(const OutputMode&) const = default;
};

// How positions and sizes are counted: GNOME's logical layout divides a
// monitor's pixels by its scale; the physical layout (and KWin's, which
// reports positions in logical units too) is handled by the same rule with
// the scale taken as 1.
enum class LayoutUnits { logical, physical };

struct Output {
    QString connector;  // "DP-1": stable while the monitor stays plugged in
    QString vendor;     // as the compositor reports the EDID: "GWD"
    QString product;
    QString serial;
    QString displayName;  // what the desktop calls it; empty: use the connector
    // EDID numbers where the compositor or the kernel gives them; 0 otherwise.
    uint32_t vendorNumber = 0;
    uint32_t productNumber = 0;
    uint32_t serialNumber = 0;
    std::vector<OutputMode> modes;
    int currentMode = -1;  // index into modes; -1 while switched off
    bool enabled = false;
    QPoint position;  // top-left in the layout's units
    double scale = 1.0;
    int transform = 0;  // wl_output: quarter turns counter-clockwise, +4 flipped
    bool primary = false;

    const OutputMode* current() const;
    bool operator==(const Output&) const = default;
};

struct Layout {
    std::vector<Output> outputs;
    LayoutUnits units = LayoutUnits::logical;
    bool operator==(const Layout&) const = default;

    Output* find(DisplayId id);
    const Output* find(DisplayId id) const;
    // The primary output, else the enabled one at the origin, else the first
    // enabled one; null when none is enabled.
    const Output* main() const;
};

// What no real output has: modes up to 65535 pixels a side, positions within
// a million units of the origin, scales from 0.1 to 10. The compositors'
// replies are read only within these bounds, so no arithmetic on them can
// overflow. Empty when `layout` keeps them, else what does not.
QString outsideLimits(const Layout& layout);

// A display id that stays the same across reads and processes for as long as
// the connector does (FNV-1a of its name; never 0).
DisplayId displayIdFor(const QString& connector);
// A mode's id for the plugin, from the compositor's string id.
uint64_t modeIdFor(const QString& compositorModeId);

// wl_output transform <-> degrees clockwise (flips kept on the way back).
int clockwiseDegrees(int transform);
std::optional<int> transformFor(int clockwise, int currentTransform);

// An enabled output's rectangle in the layout's units.
QRect layoutRect(const Output& output, LayoutUnits units);
// Layout units per pixel: 1/scale in a logical layout, else 1.
double unitsPerPixel(const Output& output, LayoutUnits units);

// What the plugin reads for `output`; nullopt when it is switched off.
std::optional<DisplayRecord> recordFor(const Layout& layout, const Output& output);
// Enabled outputs in the compositor's order.
std::vector<DisplayId> enabledDisplays(const Layout& layout);
std::map<DisplayId, DisplayPlacement> placements(const Layout& layout);

// After `changed`'s size went from `before` to its current rectangle, the
// outputs that touched its right or bottom edge move with that edge, so no
// gap or overlap opens between neighbours.
void keepNeighboursAdjacent(Layout& layout, const Output& changed, const QRect& before);
// Shifts every enabled output so the layout's top-left is (0, 0), which the
// compositors require of a configuration.
void moveToOrigin(Layout& layout);
// What differs between the layout asked for and the one the compositor then
// reports: empty when they agree on every enabled output's mode, position,
// scale, transform and the primary output.
QString differences(const Layout& wanted, const Layout& actual);

}  // namespace tavrix::platform::compositor
