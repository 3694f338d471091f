// The system display controller's life (start, the change check, the return
// to the foreground), the settle-and-reload after a change, and opening the
// desktop's own display settings. The display list, the modes and rates, and
// the colour live in system_display_list/_modes/_color.cpp.

#include "App/app/services/system_display_controller.h"

#include "App/app/services/desktop_display_settings.h"
#include "App/app/services/system_display_texts.h"

#include "App/core/console.h"
#include "App/core/controller_registry.h"
#include "App/core/detached_call.h"
#include "App/core/guarded_wait.h"
#include "App/display_tool/ffi_api.h"
#include "App/utils/notification_service.h"
#include "App/utils/text_format.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <stdexcept>

namespace tavrix {
namespace {

void print(const QString& line)
{
    Console::print(line);
}

#ifdef Q_OS_MACOS
const QString kArrangementScript =
    QStringLiteral("tell application \"System Preferences\"\n"
                   "    activate\n"
                   "    set current pane to pane \"Displays\"\n"
                   "    delay 0.5\n"
                   "    tell application \"System Events\"\n"
                   "        tell process \"System Preferences\"\n"
                   "            try\n"
                   "                click button \"排列\" of tab group 1 of window 1\n"
                   "            on error\n"
                   "                try\n"
                   "                    click button \"Arrangement\" of tab group 1 of window 1\n"
                   "                end try\n"
                   "            end try\n"
                   "        end tell\n"
                   "    end tell\n"
                   "end tell");
#endif

}  // namespace

SystemDisplayController::SystemDisplayController(ControllerRegistry& registry, Scheduler& scheduler, FfiApi& ffi,
                                                 DisplayListSource* displays, QObject* parent)
    : Controller(parent),
      m_registry(registry),
      m_scheduler(scheduler),
      m_ffi(ffi),
      m_displaySource(displays),
      m_displaySourceAlive(dynamic_cast<QObject*>(displays)),
      m_runProgram([](QString program, QStringList arguments) {
          return display_tool::runTool(std::move(program), std::move(arguments));
      }),
      m_programExists([](const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }),
      m_startProgram([](const QString& program, const QStringList& arguments) {
          return QProcess::startDetached(program, arguments);
      })
{
}

SystemDisplayController::SystemDisplayController()
    : SystemDisplayController(ControllerRegistry::instance(), Scheduler::instance(), FfiApi::instance())
{
}

SystemDisplayController::~SystemDisplayController() = default;

void SystemDisplayController::setPrograms(ProgramRunner runner, ProgramLookup exists, ProgramStarter starter)
{
    m_runProgram = std::move(runner);
    m_programExists = std::move(exists);
    m_startProgram = std::move(starter);
}

// ---------------------------------------------------------------- life

void SystemDisplayController::onInit()
{
    Controller::onInit();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        m_lifecycle = connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            switch (state) {
            case Qt::ApplicationActive:
                didChangeAppLifecycleState(AppLifecycleState::resumed);
                break;
            case Qt::ApplicationInactive:
                didChangeAppLifecycleState(AppLifecycleState::inactive);
                break;
            case Qt::ApplicationHidden:
                didChangeAppLifecycleState(AppLifecycleState::hidden);
                break;
            case Qt::ApplicationSuspended:
                didChangeAppLifecycleState(AppLifecycleState::paused);
                break;
            }
        });
    }
    m_displayCheckTimer = Timer(m_scheduler, m_scheduler.periodic(kCheckIntervalMs, [this] {
        startDetached(checkAndRefreshDisplayConfig(), QStringLiteral("检查显示器配置变化时发生错误: "));
    }));
    startDetached(loadDisplayInfo(), QStringLiteral("加载显示器信息失败: "));
}

void SystemDisplayController::onClose()
{
    disconnect(m_lifecycle);
    m_displayCheckTimer.cancel();
    Controller::onClose();
}

void SystemDisplayController::didChangeAppLifecycleState(AppLifecycleState state)
{
    switch (state) {
    case AppLifecycleState::detached:
        print(QStringLiteral("应用分离"));
        break;
    case AppLifecycleState::resumed:
        print(QStringLiteral("应用从后台恢复，检查显示器配置是否有变化"));
        startDetached(checkAndRefreshDisplayConfig(), QStringLiteral("检查显示器配置变化时发生错误: "));
        break;
    case AppLifecycleState::inactive:
        print(QStringLiteral("应用变为非活跃状态"));
        break;
    case AppLifecycleState::hidden:
        print(QStringLiteral("应用隐藏"));
        break;
    case AppLifecycleState::paused:
        print(QStringLiteral("应用进入后台"));
        break;
    }
}

// ---------------------------------------------------------------- changes

QCoro::Task<void> SystemDisplayController::refreshAfterSettings()
{
    co_await untilClosed(lifetime(), m_scheduler.delay(kSettleDelayMs));
    co_await untilClosed(lifetime(), loadDisplayInfo());
    emit notify();
}

// ---------------------------------------------------------------- system settings

bool SystemDisplayController::openDesktopDisplaySettings()
{
    // Looked up first, so a program that is not installed costs nothing.
    for (const auto& [program, arguments] : system_display::desktopDisplaySettings()) {
        if (!m_programExists(program))
            continue;
        if (m_startProgram(program, arguments)) {
            print(QStringLiteral("打开桌面显示设置: ") + program);
            return true;
        }
    }
    return false;
}

QCoro::Task<void> SystemDisplayController::openSystemDisplaySettings()
{
    QString failure;
    try {
#ifdef Q_OS_MACOS
        const QStringList openArguments{
            QStringLiteral("x-apple.systempreferences:com.apple.preference.displays?Arrangement")};
        const display_tool::ToolRun open = co_await m_runProgram(QStringLiteral("/usr/bin/open"), openArguments);
        if (open.started && open.exitCode == 0)
            co_return;
        const QStringList scriptArguments{QStringLiteral("-e"), kArrangementScript};
        const display_tool::ToolRun script =
            co_await m_runProgram(QStringLiteral("/usr/bin/osascript"), scriptArguments);
        if (script.started && script.exitCode == 0)
            co_return;
        failure = script.started ? script.standardError : script.failure;
#else
        if (openDesktopDisplaySettings())
            co_return;
        failure = QStringLiteral("no display settings program of this desktop (XDG_CURRENT_DESKTOP=%1)")
                      .arg(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
#endif
    } catch (const std::exception& e) {
        failure = text::errorText(e);
    }
    print(QStringLiteral("打开系统设置失败: ") + failure);
    NotificationService::instance().error(localizedText(system_display::texts::noDisplaySettings),
                                          localizedText(system_display::texts::noDisplaySettingsMessage)
                                              .arg(localizedText(system_display::texts::displayPage)),
                                          5000);
}

void SystemDisplayController::reportRefusedChange(const TextKey& setting, const QString& value)
{
    const QString what = localizedText(setting) + QLatin1Char(' ') + value;
    print(QStringLiteral("❌ 系统拒绝了显示设置: ") + what);
    NotificationService::instance().error(localizedText(system_display::texts::changeRefused),
                                          localizedText(system_display::texts::changeRefusedMessage).arg(what));
}

}  // namespace tavrix
