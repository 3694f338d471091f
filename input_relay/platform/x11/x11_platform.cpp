// The X11 platform: XTest events, XRandR displays, real pauses and programs.

#include "input_relay/platform/backends.h"
#include "input_relay/platform/desktop/desktop_workspace.h"
#include "input_relay/platform/desktop/qprocess_runner.h"
#include "input_relay/platform/desktop/thread_sleeper.h"
#include "input_relay/platform/display_backends.h"
#include "input_relay/platform/x11/x11_display_system.h"
#include "input_relay/platform/x11/x11_desktop_actions.h"
#include "input_relay/platform/x11/x11_error_trap.h"
#include "input_relay/platform/x11/x11_event_poster.h"
#include "input_relay/plugin_log.h"
#include "input_relay/platform/x11/x11_kernel_touchscreen.h"

namespace tavrix::platform {

namespace {
// Where the plugin's global origin (the main display's top-left) lies in root coordinates.
std::function<QPoint()> mainOriginOf(DisplaySystem* displays)
{
    auto* xrandr = dynamic_cast<X11DisplaySystem*>(displays);
    if (!xrandr)
        return {};
    return [xrandr] {
        const X11DisplaySystem::Point root = xrandr->globalToRoot({0, 0});
        return QPoint(static_cast<int>(root.x), static_cast<int>(root.y));
    };
}
}  // namespace

std::unique_ptr<KernelTouchscreen> createX11KernelTouchscreen(Platform& platform)
{
    return x11::X11KernelTouchscreen::open(kMonitorUsbVendorId, kMonitorUsbProductId,
                                           mainOriginOf(platform.displays.get()),
                                           x11::TouchscreenGuard::besideProgram());
}

std::unique_ptr<Platform> createX11Platform()
{
    // Before any connection opens: no X error may end the process.
    installXErrorHandler();
    auto displays = createX11DisplaySystem();
    if (!displays)
        return nullptr;
    // Events and displays agree on which display is main and where it is.
    auto events = x11::X11EventPoster::open(mainOriginOf(displays.get()));
    if (!events)
        return nullptr;
    auto platform = std::make_unique<Platform>();
    platform->name = "x11";
    platform->sleeper = std::make_unique<ThreadSleeper>();
    platform->processes = std::make_unique<QProcessRunner>();
    const x11::X11EventPoster* poster = events.get();
    platform->workspace =
        std::make_unique<DesktopWorkspace>(*platform->processes, [poster] { return poster->xtestAvailable(); });
    // Three-finger swipes and the overview as the desktop's own shortcuts.
    DesktopShortcuts shortcuts = DesktopShortcuts::forDesktop(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    QStringList problems;
    shortcuts.applySettingsFile(DesktopShortcuts::settingsFilePath(), &problems);
    for (const QString& problem : problems)
        input_relay::pluginLog(QStringLiteral(" ⚠️ 桌面快捷键设置无效，使用默认值: ") + problem);
    platform->desktop = std::make_unique<x11::X11DesktopActions>(*events, std::move(shortcuts));
    platform->events = std::move(events);
    platform->displays = std::move(displays);
    platform->colors = createX11ColorSystem(*platform->displays);
    return platform;
}

}  // namespace tavrix::platform
