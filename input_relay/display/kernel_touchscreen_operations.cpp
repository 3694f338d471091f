/*
 * Switches the monitor's kernel touchscreen off and on and ties its touches to one display,
 * through a device object created once at construction. That object may be null, so the methods
 * test it first and report false instead of calling it. Mapping has two routes: the device may
 * settle it from the display id, and otherwise the display's bounds and rotation are looked up and
 * handed over as an area. The platform is held by reference and must outlive this object.
 */
#include "input_relay/display/kernel_touchscreen_operations.h"

#include "input_relay/platform/display_system.h"
#include "input_relay/plugin_log.h"

#include <cmath>

namespace tavrix::input_relay {

KernelTouchscreenOperations::KernelTouchscreenOperations(platform::Platform& platform)
    : m_platform(platform), m_touchscreen(platform::createKernelTouchscreen(platform))
{
}

KernelTouchscreenOperations::~KernelTouchscreenOperations() = default;

bool KernelTouchscreenOperations::disableKernelTouchscreen()
{
    return m_touchscreen && m_touchscreen->setEnabled(false);
}

bool KernelTouchscreenOperations::enableKernelTouchscreen()
{
    return m_touchscreen && m_touchscreen->setEnabled(true);
}

bool KernelTouchscreenOperations::mapKernelTouchscreenToDisplay(uint32_t display)
{
    if (!m_touchscreen)
        return false;
    // An empty optional means the device did not settle the mapping by id, so the area route below
    // is tried. A definite false is final and does not fall back.
    if (const std::optional<bool> mapped = m_touchscreen->mapToDisplay(display)) {
        pluginLog(QStringLiteral(" 🖐️ 内核触摸屏映射到显示器 %1: %2")
                      .arg(display)
                      .arg(*mapped ? QStringLiteral("成功") : QStringLiteral("失败")));
        return *mapped;
    }
    const platform::DisplayBounds b = m_platform.displays->bounds(display);
    // The negated test refuses a NaN size along with zero and negative ones.
    if (!(b.width > 0 && b.height > 0)) {
        pluginLog(QStringLiteral(" ❌ 显示器 %1 不存在, 无法映射内核触摸屏").arg(display));
        return false;
    }
    const QRect area(int(std::lround(b.x)), int(std::lround(b.y)), int(std::lround(b.width)),
                     int(std::lround(b.height)));
    // Whole degrees, with a full turn folded to 0: 359.7 rounds to 360 and gives 0, while 90 stays
    // 90.
    const int clockwise = int(std::lround(m_platform.displays->rotation(display))) % 360;
    const bool mapped = m_touchscreen->mapToArea(area, clockwise);
    pluginLog(QStringLiteral(" 🖐️ 内核触摸屏映射到显示器 %1 (%2,%3 %4x%5, 旋转 %6°): %7")
                  .arg(display)
                  .arg(area.x())
                  .arg(area.y())
                  .arg(area.width())
                  .arg(area.height())
                  .arg(clockwise)
                  .arg(mapped ? QStringLiteral("成功") : QStringLiteral("失败")));
    return mapped;
}

bool KernelTouchscreenOperations::unmapKernelTouchscreen()
{
    const bool unmapped = m_touchscreen && m_touchscreen->unmap();
    pluginLog(QStringLiteral(" 🖐️ 内核触摸屏映射交还给桌面: %1")
                  .arg(unmapped ? QStringLiteral("成功") : QStringLiteral("失败")));
    return unmapped;
}

}  // namespace tavrix::input_relay
