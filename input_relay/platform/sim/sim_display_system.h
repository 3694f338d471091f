#pragma once
// Simulated displays for tests and demos without a display server, loaded
// from a small JSON fixture. Mode and arrangement changes call the
// registered reconfiguration callbacks the way the system does: once with
// the begin flag per display concerned, then once more with what changed.
//
// Fixture: {"displays": [{"id": 2, "main": false, "name": "…", "screen": true,
//   "origin": [x, y], "vendor": 7908, "model": 16704, "serial": 1,
//   "rotation": 0, "backingScaleFactor": 1.0, "modeList": true,
//   "currentMode": 0, "modes": [{"width": 1920, "height": 1200,
//   "pixelWidth": 1920, "pixelHeight": 1200, "refresh": 60,
//   "usableForDesktop": true}]}]}
// Only "id" (not 0) is required; mode sizes are points, pixel sizes default
// to them. The first display is main unless one says "main": true; origins
// are shifted so that the main display sits at (0, 0).

#include "input_relay/platform/display_system_base.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace tavrix::platform::sim {

struct SimDisplay {
    DisplayId id = 0;
    bool hasScreen = true;  // false: no screen matches this display
    QString name;           // the screen's name; empty: a screen without one
    double backingScaleFactor = 1.0;
    double x = 0;  // origin in the global space (main display at 0, 0)
    double y = 0;
    uint32_t vendor = 0;
    uint32_t model = 0;
    uint32_t serial = 0;
    double rotation = 0;
    bool hasModeList = true;
    std::vector<DisplayMode> modes;
    int currentMode = -1;  // index into modes; -1: no current mode
};

// Injected failures, for exercising the error paths.
struct SimDisplayFaults {
    bool activeListFails = false;
    int setModeError = DisplayError::NoError;
    bool setModeIgnored = false;  // reports success but keeps the old mode
    int setRotationError = DisplayError::NoError;
    int beginConfigurationError = DisplayError::NoError;
    int configureOriginError = DisplayError::NoError;
    int completeError = DisplayError::NoError;
    int registerError = DisplayError::NoError;
};

class SimDisplaySystem : public DisplaySystemBase {
public:
    // nullptr with `error` set when the fixture is unusable.
    static std::unique_ptr<SimDisplaySystem> fromJson(const QByteArray& json, QString* error = nullptr);
    static std::unique_ptr<SimDisplaySystem> fromFile(const QString& path, QString* error = nullptr);
    // The built-in layout: a main display plus the touch monitor to its right.
    static std::unique_ptr<SimDisplaySystem> defaultLayout();

    std::optional<std::vector<DisplayId>> activeDisplays(uint32_t maxDisplays) override;
    DisplayId mainDisplay() override { return m_mainId; }
    int setMode(DisplayId display, const DisplayMode& mode) override;
    int setRotation(DisplayId display, int degrees) override;
    BeginConfigurationResult beginConfiguration() override;
    int registerReconfigurationCallback(ReconfigurationCallback callback, ReconfigurationToken* token) override;
    void removeReconfigurationCallback(ReconfigurationToken token) override;

    // Inspection and changes from outside (tests, demos).
    const SimDisplay* display(DisplayId id) const;
    void attachDisplay(SimDisplay display);
    bool detachDisplay(DisplayId id);
    SimDisplayFaults& faults() { return m_faults; }
    size_t registrationCount() const { return m_callbacks.size(); }
    int beginConfigurationCount() const { return m_beginCount; }

    // Applies origins as one configuration; used by the transaction.
    void applyOrigins(const std::vector<std::pair<DisplayId, std::pair<double, double>>>& origins);

private:
    std::vector<SimDisplay> m_displays;  // in the system's order
    DisplayId m_mainId = 0;
    SimDisplayFaults m_faults;
    ReconfigurationCallbacks m_callbacks;
    int m_beginCount = 0;

    std::optional<DisplayRecord> record(DisplayId id) override;
    SimDisplay* find(DisplayId id);
    // Point size of the current mode, turned with the display.
    std::pair<int64_t, int64_t> orientedSize(const SimDisplay& display, bool pixels) const;
    void moveOriginToMain();
};

}  // namespace tavrix::platform::sim
