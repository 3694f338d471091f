#pragma once
// The monitor's touchscreen under a Wayland compositor: the compositor keeps
// the device (it is never switched off here) and ties it to a monitor, not to
// an area. What differs between compositors is how a monitor is named to
// them; the display is looked up here, once.

#include "input_relay/platform/compositor/compositor_display_system.h"
#include "input_relay/platform/kernel_touchscreen.h"

namespace tavrix::platform::compositor {

class CompositorTouchscreen : public KernelTouchscreen {
public:
    explicit CompositorTouchscreen(CompositorDisplaySystem& displays) : m_displays(displays) { }

    bool setEnabled(bool) override { return false; }
    bool mapToArea(const QRect&, int) override { return false; }
    // False for a display the compositor does not show.
    std::optional<bool> mapToDisplay(uint32_t display) override;

protected:
    // Ties the touchscreen to `output` and reads it back.
    virtual bool mapToOutput(const Output& output) = 0;

private:
    CompositorDisplaySystem& m_displays;
};

}  // namespace tavrix::platform::compositor
