#pragma once
// Touch under Wayland. The compositor already turns the monitor's kernel
// touchscreen into touch, with its own gestures, so TAVRIX neither reads the
// touch interface nor posts pointer events there (every touch would act
// twice, and native windows would get TAVRIX's copy not at all). What is left
// is what users otherwise do by hand: tie the touchscreen to the monitor's own
// output, and keep it tied as outputs come and go.

#include "App/model/display_info.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

namespace tavrix {

class CompositorTouchMapping {
public:
    // With a fresh reading of the displays: maps the touchscreen to the
    // touch monitor's display when that is new, and gives the mapping back to
    // the desktop when the monitor is gone.
    void follow(const std::vector<DisplayInfo>& displays);
    // Gives the mapping back (the program lets go of the monitor).
    void release();

private:
    static QCoro::Task<void> map(int64_t display);
    static QCoro::Task<void> unmap();

    std::optional<int64_t> m_mapped;
};

}  // namespace tavrix
