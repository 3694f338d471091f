#include "App/desktop/kernel_touchscreen_control.h"

#include "App/core/console.h"
#include "App/core/detached_call.h"
#include "App/relay_client/input_relay.h"

namespace tavrix {

namespace {

constexpr const char* kFailure = "❌ 内核触摸屏设备切换失败: ";

// Each co_await is a statement of its own: GCC 12 miscompiles co_await
// inside conditions and short-circuit operators.
QCoro::Task<void> disableDevice()
{
    const bool disabled = co_await InputRelay::disableKernelTouchscreen();
    if (disabled)
        Console::print(QStringLiteral("🖐️ 内核触摸屏设备已停用，触摸只经由 TAVRIX"));
}

QCoro::Task<void> enableDevice(std::optional<int64_t> mapToDisplay)
{
    const bool enabled = co_await InputRelay::enableKernelTouchscreen();
    if (!enabled)
        co_return;
    Console::print(QStringLiteral("🖐️ 内核触摸屏设备已启用"));
    if (!mapToDisplay)
        co_return;
    const int64_t display = *mapToDisplay;
    const bool mapped = co_await InputRelay::mapKernelTouchscreenToDisplay(display);
    if (mapped)
        Console::print(QStringLiteral("🖐️ 内核触摸屏已映射到显示器 %1").arg(display));
}

}  // namespace

void KernelTouchscreenControl::touchHeld()
{
    if (InputRelay::isAttached())
        startDetached(disableDevice(), QString::fromUtf8(kFailure));
}

void KernelTouchscreenControl::touchReleased(bool autoConnect, std::optional<int64_t> monitorDisplay)
{
    if (InputRelay::isAttached())
        startDetached(enableDevice(autoConnect ? std::nullopt : monitorDisplay), QString::fromUtf8(kFailure));
}

}  // namespace tavrix
