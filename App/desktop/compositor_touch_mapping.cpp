#include "App/desktop/compositor_touch_mapping.h"

#include "App/core/console.h"
#include "App/core/detached_call.h"
#include "App/relay_client/input_relay.h"
#include "App/touch/display_tracker.h"

namespace tavrix {

namespace {
constexpr const char* kFailure = "❌ 触摸屏映射失败: ";
}  // namespace

void CompositorTouchMapping::follow(const std::vector<DisplayInfo>& displays)
{
    std::optional<int64_t> monitor;
    for (const DisplayInfo& display : displays)
        if (DisplayTracker::isTouchMonitor(display))
            monitor = display.displayId;
    if (monitor == m_mapped || !InputRelay::isAttached())
        return;
    if (monitor) {
        m_mapped = monitor;
        startDetached(map(*monitor), QString::fromUtf8(kFailure));
    } else {
        release();
    }
}

void CompositorTouchMapping::release()
{
    if (!m_mapped)
        return;
    m_mapped.reset();
    if (InputRelay::isAttached())
        startDetached(unmap(), QString::fromUtf8(kFailure));
}

QCoro::Task<void> CompositorTouchMapping::map(int64_t display)
{
    const bool mapped = co_await InputRelay::mapKernelTouchscreenToDisplay(display);
    Console::print(
        mapped ? QStringLiteral("🖐️ 触摸屏已映射到显示器 %1 (由合成器处理触摸)").arg(display)
               : QStringLiteral("❌ 触摸屏无法映射到显示器 %1").arg(display));
}

QCoro::Task<void> CompositorTouchMapping::unmap()
{
    const bool unmapped = co_await InputRelay::unmapKernelTouchscreen();
    if (unmapped)
        Console::print(QStringLiteral("🖐️ 触摸屏映射已交还给桌面"));
}

}  // namespace tavrix
