// The platforms of Wayland sessions: GNOME (mutter) and KDE Plasma (KWin).
// The compositor owns input there: it already turns the monitor's kernel
// touchscreen into touch with its own gestures, so nothing is synthesized
// (a second copy of every touch would reach only XWayland windows anyway).
// Displays go through the compositor's own configuration interface.

#include "input_relay/platform/backends.h"
#include "input_relay/platform/compositor/compositor_display_system.h"
#include "input_relay/platform/desktop/desktop_workspace.h"
#include "input_relay/platform/desktop/qprocess_runner.h"
#include "input_relay/platform/desktop/thread_sleeper.h"
#include "input_relay/platform/display_backends.h"
#include "input_relay/platform/event_poster.h"
#include "input_relay/platform/kwin/kscreen_doctor_config.h"
#include "input_relay/platform/kwin/kwin_touchscreen.h"
#include "input_relay/platform/mutter/gnome_touchscreen_setting.h"
#include "input_relay/platform/mutter/mutter_display_config.h"
#include "input_relay/plugin_log.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QStandardPaths>

#include <atomic>

namespace tavrix::platform {

namespace {

// Posts nothing: under Wayland the compositor delivers touch itself.
class CompositorEventPoster : public EventPoster {
public:
    bool post(const InputEvent&) override
    {
        static std::atomic<bool> said{false};
        if (!said.exchange(true))
            input_relay::pluginLog(QStringLiteral(" ℹ️ Wayland: 触摸由合成器处理，不合成输入事件"));
        return false;
    }
    QPointF currentPointerLocation() override { return {}; }
};

std::unique_ptr<Platform> compositorPlatform(const char* name, std::unique_ptr<compositor::CompositorConfig> config,
                                             std::unique_ptr<ProcessRunner> processes)
{
    auto platform = std::make_unique<Platform>();
    platform->name = name;
    platform->sleeper = std::make_unique<ThreadSleeper>();
    platform->processes = std::move(processes);
    // Nothing is posted, so there is no permission to post to ask for.
    platform->workspace = std::make_unique<DesktopWorkspace>(*platform->processes, [] { return true; });
    platform->events = std::make_unique<CompositorEventPoster>();
    platform->displays = std::make_unique<compositor::CompositorDisplaySystem>(std::move(config));
    // The compositors give clients no per-output colour profile: every
    // display reads as sRGB, as in the simulated desktop.
    platform->colors = createSimColorSystem(*platform->displays);
    return platform;
}

bool mutterAnswers()
{
    return mutter::MutterDisplayConfig::available(QDBusConnection::sessionBus());
}

QString kscreenDoctorPath()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(QStringLiteral("org.kde.KWin")))
        return {};
    return QStandardPaths::findExecutable(QString::fromLatin1(kwin::kProgram));
}

}  // namespace

std::unique_ptr<Platform> createMutterPlatform()
{
    if (!mutterAnswers())
        return nullptr;
    return compositorPlatform("mutter", std::make_unique<mutter::MutterDisplayConfig>(QDBusConnection::sessionBus()),
                              std::make_unique<QProcessRunner>());
}

std::unique_ptr<Platform> createKWinPlatform()
{
    const QString program = kscreenDoctorPath();
    if (program.isEmpty())
        return nullptr;
    auto processes = std::make_unique<QProcessRunner>();
    auto config = std::make_unique<kwin::KScreenDoctorConfig>(*processes, program);
    return compositorPlatform("kwin", std::move(config), std::move(processes));
}

std::unique_ptr<KernelTouchscreen> createCompositorTouchscreen(Platform& platform)
{
    auto* displays = dynamic_cast<compositor::CompositorDisplaySystem*>(platform.displays.get());
    if (!displays)
        return nullptr;
    if (platform.name == "kwin")
        return std::make_unique<kwin::KWinTouchscreen>(QDBusConnection::sessionBus(), *displays);
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty() || !platform.processes)
        return nullptr;
    return std::make_unique<mutter::GnomeTouchscreenSetting>(*platform.processes, gsettings, *displays);
}

}  // namespace tavrix::platform
