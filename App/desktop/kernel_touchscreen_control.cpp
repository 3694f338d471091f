#include "App/desktop/kernel_touchscreen_control.h"

#include "App/core/detached_call.h"
#include "App/input_relay/input_relay.h"
#include "App/utils/console.h"

namespace tavrix {

namespace {

constexpr const char* kFailure = "❌ 内核触摸屏设备切换失败: ";

QCoro::Task<void> disableDevice()
{
    if (co_await InputRelay::disableKernelTouchscreen())
        Console::print(QStringLiteral("🖐️ 内核触摸屏设备已停用，触摸只经由 TAVRIX"));
}

QCoro::Task<void> enableDevice(std::optional<int64_t> mapToDisplay)
{
    if (!co_await InputRelay::enableKernelTouchscreen())
        co_return;
    Console::print(QStringLiteral("🖐️ 内核触摸屏设备已启用"));
    if (mapToDisplay && co_await InputRelay::mapKernelTouchscreenToDisplay(*mapToDisplay))
        Console::print(QStringLiteral("🖐️ 内核触摸屏已映射到显示器 %1").arg(*mapToDisplay));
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
