#pragma once
// Displays of a Wayland session, through the compositor's own configuration
// interface. Under Wayland a client cannot change outputs itself: it asks the
// compositor for the whole layout, changes its copy and hands the whole copy
// back. Every change is read back, and one the compositor refused or altered
// is reported as a failure, never as done.

#include "input_relay/platform/compositor/compositor_layout.h"

#include <QString>

#include <functional>
#include <memory>

namespace tavrix::platform::compositor {

// One compositor's configuration interface.
class CompositorConfig {
public:
    virtual ~CompositorConfig() = default;
    // The layout now; nullopt with `error` set when the compositor does not answer.
    virtual std::optional<Layout> read(QString* error) = 0;
    // Hands `wanted` to the compositor to keep (it survives a restart of the
    // session, as a change made in the desktop's settings does); false with
    // `error` when the compositor refused it.
    virtual bool apply(const Layout& wanted, QString* error) = 0;
    // Calls `changed` on this thread's event loop when the compositor says its
    // layout changed; false where it says nothing (changes made elsewhere are
    // then seen by whoever polls the layout).
    virtual bool watch(std::function<void()> changed) = 0;
    virtual void unwatch() = 0;
};

class CompositorDisplaySystem : public DisplaySystemBase {
public:
    explicit CompositorDisplaySystem(std::unique_ptr<CompositorConfig> config);
    ~CompositorDisplaySystem() override;

    std::unique_ptr<SnapshotHold> holdSnapshot() override;
    std::optional<std::vector<DisplayId>> activeDisplays(uint32_t maxDisplays) override;
    DisplayId mainDisplay() override;
    int setMode(DisplayId display, const DisplayMode& mode) override;
    int setRotation(DisplayId display, int degrees) override;
    BeginConfigurationResult beginConfiguration() override;
    int registerReconfigurationCallback(ReconfigurationCallback callback, ReconfigurationToken* token) override;
    void removeReconfigurationCallback(ReconfigurationToken token) override;

    // Places each display's top-left at its origin (global space, main at
    // (0, 0)); the display given (0, 0) becomes the main display.
    int applyOrigins(const DisplayOrigins& origins);
    // The compositor's own description of a display (its connector and the
    // identity the compositor knows it by); nullopt for an unknown id.
    std::optional<Output> output(DisplayId display);
    // How many times the layout was asked of the compositor (measurements, tests).
    uint64_t layoutReads() const;

    struct State;

private:
    std::optional<DisplayRecord> record(DisplayId display) override;
    std::unique_ptr<State> d;
};

}  // namespace tavrix::platform::compositor
