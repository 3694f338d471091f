/*
 * Finds the output behind a display id and passes it to the backend's mapToOutput(), refusing
 * unknown or switched-off ones.
 */
#include "input_relay/platform/compositor/compositor_touchscreen.h"

namespace tavrix::platform::compositor {

std::optional<bool> CompositorTouchscreen::mapToDisplay(uint32_t display)
{
    const std::optional<Output> output = m_displays.output(display);
    if (!output || !output->current())
        return false;
    return mapToOutput(*output);
}

}  // namespace tavrix::platform::compositor
