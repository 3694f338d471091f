#pragma once
// Displays as the plugin sees them: the active list, the main display, bounds
// in the plugin's global space (origin at the main display's top-left, y down,
// points), pixel sizes, EDID numbers, rotation, modes, arrangement changes and
// a reconfiguration callback whose flags carry CoreGraphics' values.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrix::platform {

using DisplayId = uint32_t;

// Error codes of display calls: 0 is success (kCGErrorSuccess); the others
// keep CoreGraphics' numbers so that log lines read the same everywhere.
namespace DisplayError {
inline constexpr int NoError = 0;
inline constexpr int Failure = 1000;          // kCGErrorFailure
inline constexpr int IllegalArgument = 1001;  // kCGErrorIllegalArgument
inline constexpr int CannotComplete = 1004;   // kCGErrorCannotComplete
inline constexpr int NoneAvailable = 1011;    // kCGErrorNoneAvailable
}  // namespace DisplayError

// Reconfiguration flags (CGDisplayChangeSummaryFlags values).
namespace DisplayChange {
inline constexpr uint32_t BeginConfiguration = 0x1;
inline constexpr uint32_t Moved = 0x2;
inline constexpr uint32_t SetMain = 0x4;
inline constexpr uint32_t SetMode = 0x8;
inline constexpr uint32_t Add = 0x10;
inline constexpr uint32_t Remove = 0x20;
inline constexpr uint32_t Enabled = 0x100;
inline constexpr uint32_t Disabled = 0x200;
inline constexpr uint32_t Mirror = 0x400;
inline constexpr uint32_t UnMirror = 0x800;
inline constexpr uint32_t DesktopShapeChanged = 0x1000;
}  // namespace DisplayChange

struct DisplayBounds {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const DisplayBounds&) const = default;
};

struct DisplayMode {
    uint64_t modeId = 0;     // the backend's identifier (X11: the RandR mode XID)
    int64_t width = 0;       // points
    int64_t height = 0;      // points
    int64_t pixelWidth = 0;  // pixels
    int64_t pixelHeight = 0;
    double refreshRate = 0;  // Hz; 0 where the system reports none
    bool usableForDesktop = true;

    // Fewer points than pixels in either direction: a scaled (HiDPI) mode.
    bool isHiDPI() const { return width < pixelWidth || height < pixelHeight; }
    bool operator==(const DisplayMode&) const = default;
};

// One display-configuration transaction (CGBeginDisplayConfiguration …).
// Destroying it without complete() cancels it.
class DisplayConfiguration {
public:
    virtual ~DisplayConfiguration() = default;
    // Places the display's top-left corner at (x, y) of the global space;
    // the display placed at (0, 0) becomes the main display.
    virtual int configureOrigin(DisplayId display, int32_t x, int32_t y) = 0;
    // Applies the changes; `permanently` mirrors kCGConfigurePermanently.
    virtual int complete(bool permanently) = 0;
    virtual void cancel() = 0;
};

struct BeginConfigurationResult {
    int error = DisplayError::NoError;
    std::unique_ptr<DisplayConfiguration> configuration;  // null on error
};

// Called with the display concerned and its change flags, on the thread that
// registered the callback (the platform thread), once per display per change.
using ReconfigurationCallback = std::function<void(DisplayId display, uint32_t flags)>;
using ReconfigurationToken = uint64_t;

// While one lives, the backend answers reads from one reading of the whole
// layout (a question's snapshot); a change made through the backend starts a
// new reading.
class SnapshotHold {
public:
    virtual ~SnapshotHold() = default;
};

class DisplaySystem {
public:
    virtual ~DisplaySystem() = default;

    // Null where every read is cheap anyway.
    virtual std::unique_ptr<SnapshotHold> holdSnapshot() { return nullptr; }

    // Active displays in the system's order, at most maxDisplays; nullopt
    // when the system cannot list them.
    virtual std::optional<std::vector<DisplayId>> activeDisplays(uint32_t maxDisplays = 32) = 0;
    // The main display; 0 when there is none.
    virtual DisplayId mainDisplay() = 0;

    // Per-display readings; an unknown id reads as zero / empty.
    virtual DisplayBounds bounds(DisplayId display) = 0;
    virtual int64_t pixelsWide(DisplayId display) = 0;
    virtual int64_t pixelsHigh(DisplayId display) = 0;
    virtual uint32_t vendorNumber(DisplayId display) = 0;
    virtual uint32_t modelNumber(DisplayId display) = 0;
    virtual uint32_t serialNumber(DisplayId display) = 0;
    // Degrees clockwise, as the system reports them (not normalised).
    virtual double rotation(DisplayId display) = 0;

    // The screen that shows this display (NSScreen's role): nullopt when no
    // screen matches the id; a matched screen may still have no name.
    struct Screen {
        QString name;                     // empty: the screen has no name
        double backingScaleFactor = 1.0;  // device pixels per point
    };
    virtual std::optional<Screen> screen(DisplayId display) = 0;

    // Modes in the system's order; nullopt when the display has no list.
    virtual std::optional<std::vector<DisplayMode>> allModes(DisplayId display) = 0;
    virtual std::optional<DisplayMode> currentMode(DisplayId display) = 0;
    // Switches to a mode taken from allModes(display).
    virtual int setMode(DisplayId display, const DisplayMode& mode) = 0;
    // Turns the display to `degrees` clockwise (0, 90, 180 or 270), keeping
    // its mode and origin.
    virtual int setRotation(DisplayId display, int degrees) = 0;

    virtual BeginConfigurationResult beginConfiguration() = 0;

    // Registers a callback; returns an error code and, on success, the token
    // that removes it. Each registration is called independently.
    virtual int registerReconfigurationCallback(ReconfigurationCallback callback, ReconfigurationToken* token) = 0;
    virtual void removeReconfigurationCallback(ReconfigurationToken token) = 0;
};

}  // namespace tavrix::platform
