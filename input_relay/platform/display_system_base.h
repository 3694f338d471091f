#pragma once
// What the display backends share. Each backend says in one function what one
// display reads as (a DisplayRecord); the per-display reads of DisplaySystem
// are answered from that record, so "an unknown id reads as zero / empty"
// holds for every read of every backend alike. A read of one number still
// takes the whole record, which is little next to reading the layout.

#include "input_relay/platform/display_system.h"

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tavrix::platform {

// Everything the per-display reads return for one display.
struct DisplayRecord {
    DisplayBounds bounds;
    int64_t pixelsWide = 0;
    int64_t pixelsHigh = 0;
    uint32_t vendorNumber = 0;
    uint32_t modelNumber = 0;
    uint32_t serialNumber = 0;
    double rotation = 0;  // degrees clockwise, as the system reports them
    std::optional<DisplaySystem::Screen> screen;
    std::optional<std::vector<DisplayMode>> allModes;
    std::optional<DisplayMode> currentMode;
};

class DisplaySystemBase : public DisplaySystem {
public:
    DisplayBounds bounds(DisplayId display) final { return field(display, &DisplayRecord::bounds); }
    int64_t pixelsWide(DisplayId display) final { return field(display, &DisplayRecord::pixelsWide); }
    int64_t pixelsHigh(DisplayId display) final { return field(display, &DisplayRecord::pixelsHigh); }
    uint32_t vendorNumber(DisplayId display) final { return field(display, &DisplayRecord::vendorNumber); }
    uint32_t modelNumber(DisplayId display) final { return field(display, &DisplayRecord::modelNumber); }
    uint32_t serialNumber(DisplayId display) final { return field(display, &DisplayRecord::serialNumber); }
    double rotation(DisplayId display) final { return field(display, &DisplayRecord::rotation); }
    std::optional<Screen> screen(DisplayId display) final { return field(display, &DisplayRecord::screen); }
    std::optional<std::vector<DisplayMode>> allModes(DisplayId display) final
    {
        return field(display, &DisplayRecord::allModes);
    }
    std::optional<DisplayMode> currentMode(DisplayId display) final
    {
        return field(display, &DisplayRecord::currentMode);
    }

protected:
    // nullopt for an id the system does not know.
    virtual std::optional<DisplayRecord> record(DisplayId display) = 0;

private:
    template <typename T>
    T field(DisplayId display, T DisplayRecord::*member)
    {
        std::optional<DisplayRecord> found = record(display);
        return found ? std::move(*found.*member) : T{};
    }
};

// A display's new top-left corner in the global space.
using DisplayOrigins = std::vector<std::pair<DisplayId, std::pair<int32_t, int32_t>>>;

// A configuration transaction that collects origins and hands them to
// `apply` on complete(), all at once; cancel() or destruction drops them.
class CollectedOriginsConfiguration : public DisplayConfiguration {
public:
    explicit CollectedOriginsConfiguration(std::function<int(const DisplayOrigins&)> apply) : m_apply(std::move(apply))
    {
    }
    int configureOrigin(DisplayId display, int32_t x, int32_t y) override;
    int complete(bool permanently) override;
    void cancel() override;

private:
    std::function<int(const DisplayOrigins&)> m_apply;
    DisplayOrigins m_origins;
    bool m_done = false;
};

// Where a display sits and what it shows, for telling what changed between
// two readings of the layout.
struct DisplayPlacement {
    DisplayBounds bounds;
    uint64_t modeId = 0;
    double rotation = 0;
    bool operator==(const DisplayPlacement&) const = default;
};

// The change flags each display gets between two readings: added, removed,
// moved, a new mode or rotation, and the old and new main display.
std::vector<std::pair<DisplayId, uint32_t>> placementChanges(const std::map<DisplayId, DisplayPlacement>& before,
                                                             DisplayId mainBefore,
                                                             const std::map<DisplayId, DisplayPlacement>& after,
                                                             DisplayId mainAfter);

// The registered reconfiguration callbacks and the order they are told of a
// change in: first the begin flag for each display concerned, then each
// display's flags, the way the system calls them.
class ReconfigurationCallbacks {
public:
    ReconfigurationToken add(ReconfigurationCallback callback);
    void remove(ReconfigurationToken token) { m_callbacks.erase(token); }
    bool empty() const { return m_callbacks.empty(); }
    size_t size() const { return m_callbacks.size(); }

    void announce(const std::vector<std::pair<DisplayId, uint32_t>>& changes) const;

private:
    std::map<ReconfigurationToken, ReconfigurationCallback> m_callbacks;
    ReconfigurationToken m_nextToken = 1;
};

}  // namespace tavrix::platform
