#include "App/home_controller.h"

#include "App/app/modules/settings/settings_controller.h"
#include "App/app/modules/touch_settings/touch_settings_wiring.h"
#include "App/app/services/display_settings_controller.h"
#include "App/app/services/hid_touch_controller.h"
#include "App/app/services/system_display_controller.h"
#include "App/core/console.h"
#include "App/core/controller_registry.h"
#include "App/core/detached_call.h"
#include "App/core/guarded_wait.h"
#include "App/core/scheduler.h"
#include "App/display_tool/ffi_api.h"
#include "App/relay_client/input_relay.h"
#include "App/update/auto_updater.h"
#include "App/utils/launch_at_startup.h"
#include "App/utils/log.h"

#include <stdexcept>

namespace tavrix {
namespace {

constexpr int64_t kPromptSettleMs = 500;
constexpr int64_t kSettingsPaneSettleMs = 1000;
constexpr int64_t kRepairSettleMs = 2000;

void print(const QString& line)
{
    Console::print(line);
}

double coordinate(const engine::EncodableMap& position, const char* key)
{
    const engine::EncodableValue* value = position.find(key);
    const std::optional<double> real = value ? value->toDouble() : std::nullopt;
    if (!real)
        throw std::runtime_error(std::string("pointer position without a real \"") + key + "\"");
    return *real;
}

}  // namespace

HomeController::HomeController(ControllerRegistry& registry, Scheduler& scheduler, FfiApi& ffi, QObject* parent)
    : Controller(parent), m_registry(registry), m_scheduler(scheduler), m_ffi(ffi), m_directCheck([api = &ffi] {
          return api->checkAccessibilityPermission();
      })
{
}

HomeController::HomeController(ControllerRegistry& registry, Scheduler& scheduler, QObject* parent)
    : HomeController(registry, scheduler, FfiApi::instance(), parent)
{
}

HomeController::HomeController() : HomeController(ControllerRegistry::instance(), Scheduler::instance()) { }

void HomeController::onInit()
{
    Controller::onInit();
    if (!m_registry.isRegistered<SettingsController>())
        m_registry.put(std::make_unique<SettingsController>(m_scheduler, update::AutoUpdater::instance(),
                                                            LaunchAtStartup::instance()),
                       false);
    if (!m_registry.isRegistered<HidTouchController>())
        m_registry.put(std::make_unique<HidTouchController>(m_scheduler), false);
    connectGestureSettings(m_registry);
    if (!m_registry.isRegistered<DisplaySettingsController>()) {
        m_registry.put(std::make_unique<DisplaySettingsController>(m_scheduler), true);
        // The touch service finding the monitor again is the first sign that
        // its OSD interface is back too.
        auto* touch = m_registry.find<HidTouchController>();
        auto* settings = m_registry.find<DisplaySettingsController>();
        if (touch && settings) {
            connect(touch, &HidTouchController::isConnectedChanged, settings, [touch, settings] {
                if (touch->isConnected())
                    settings->reconnectOsd();
            });
        }
    }
    if (!m_registry.isRegistered<SystemDisplayController>())
        m_registry.put(std::make_unique<SystemDisplayController>(m_registry, m_scheduler, m_ffi, this), true);
    // The touch service reloads the system display list after an unplug.
    if (auto* touch = m_registry.find<HidTouchController>()) {
        touch->setSystemDisplayLookup([registry = &m_registry]() -> SystemDisplayRefresher* {
            return registry->find<SystemDisplayController>();
        });
    }
    startDetached(checkAccessibilityPermission(), QStringLiteral("❌ 检查辅助功能权限失败: "));
}

QCoro::Task<std::vector<DisplayInfo>> HomeController::getDisplayInfo()
{
    co_return DisplayInfo::fromPluginData(co_await untilClosed(lifetime(), InputRelay::getDisplayInfo()));
}

QCoro::Task<void> HomeController::openAccessibilitySettings()
{
    try {
        co_await untilClosed(lifetime(), InputRelay::openAccessibilitySettings());
    } catch (const std::exception& e) {
        print(QStringLiteral("❌ 打开辅助功能设置失败: ") + QString::fromUtf8(e.what()));
    }
}

void HomeController::setHasAccessibilityPermission(bool value)
{
    if (m_hasAccessibilityPermission == value)
        return;
    m_hasAccessibilityPermission = value;
    emit hasAccessibilityPermissionChanged();
}

QCoro::Task<void> HomeController::checkAccessibilityPermission()
{
    bool failed = false;
    try {
        const bool granted = co_await untilClosed(lifetime(), checkAccessibilityPermissionWithFallback());
        setHasAccessibilityPermission(granted);
        if (granted) {
            print(QStringLiteral("✅ 辅助功能权限已授予"));
        } else {
            print(QStringLiteral("⚠️ 没有辅助功能权限，请求授权"));
            co_await untilClosed(lifetime(), requestAccessibilityPermission());
        }
    } catch (const std::exception& e) {
        print(QStringLiteral("❌ 检查辅助功能权限时出错: ") + QString::fromUtf8(e.what()));
        failed = true;
    }
    if (failed)
        co_await untilClosed(lifetime(), testAccessibilityPermissionWithAction());
}

QCoro::Task<bool> HomeController::checkAccessibilityPermissionWithFallback()
{
    try {
        const bool plugin = co_await untilClosed(lifetime(), InputRelay::checkAccessibilityPermission());
        print(QStringLiteral("🔍 插件权限检查: %1").arg(plugin ? "true" : "false"));
        const bool direct = m_directCheck();
        print(QStringLiteral("🔍 系统权限检查: %1").arg(direct ? "true" : "false"));
        if (plugin == direct)
            co_return plugin;
        print(QStringLiteral("⚠️ 两种权限检查结果不一致，用实际操作测试"));
    } catch (const std::exception& e) {
        print(QStringLiteral("❌ 权限检查出错，用实际操作测试: ") + QString::fromUtf8(e.what()));
    }
    co_return co_await untilClosed(lifetime(), testAccessibilityPermissionWithAction());
}

QCoro::Task<bool> HomeController::testAccessibilityPermissionWithAction()
{
    QString failure;
    try {
        // Reading the pointer goes through the same event connection as
        // posting; the user's pointer is never moved to find out.
        const engine::EncodableMap position = co_await untilClosed(lifetime(), InputRelay::getCurrentMousePosition());
        coordinate(position, "x");
        coordinate(position, "y");
        print(QStringLiteral("✅ 指针读取测试成功，辅助功能权限可用"));
        co_return true;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    print(QStringLiteral("❌ 鼠标移动测试失败: ") + failure);
    if (failure.contains(QLatin1String("permission")) || failure.contains(QLatin1String("accessibility"))) {
        print(QStringLiteral("⚠️ 疑似打包应用的权限问题，尝试修复"));
        co_return co_await untilClosed(lifetime(), handleDMGPermissionIssue());
    }
    co_return false;
}

QCoro::Task<bool> HomeController::handleDMGPermissionIssue()
{
    try {
        co_await untilClosed(lifetime(), refreshAccessibilityPermissionCache());
        co_await untilClosed(lifetime(), requestAccessibilityPermission());
        co_await untilClosed(lifetime(), m_scheduler.delay(kRepairSettleMs));
        const bool granted = co_await untilClosed(lifetime(), InputRelay::checkAccessibilityPermission());
        if (granted || m_directCheck())
            co_return true;
        print(QStringLiteral("❌ 所有权限修复方法都失败，需要用户手动授权"));
    } catch (const std::exception& e) {
        print(QStringLiteral("❌ 权限修复出错: ") + QString::fromUtf8(e.what()));
    }
    co_return false;
}

QCoro::Task<void> HomeController::refreshAccessibilityPermissionCache()
{
    co_await untilClosed(lifetime(), openAccessibilitySettings());
    co_await untilClosed(lifetime(), m_scheduler.delay(kSettingsPaneSettleMs));
}

QCoro::Task<void> HomeController::requestAccessibilityPermission()
{
    try {
        co_await untilClosed(lifetime(), InputRelay::requestAccessibilityPermission());
        co_await untilClosed(lifetime(), m_scheduler.delay(kPromptSettleMs));
        const bool granted = co_await untilClosed(lifetime(), InputRelay::checkAccessibilityPermission());
        setHasAccessibilityPermission(granted);
        if (!granted) {
            print(QStringLiteral("⚠️ 仍未获得辅助功能权限，需要用户手动授权"));
            co_await untilClosed(lifetime(), openAccessibilitySettings());
        }
    } catch (const std::exception& e) {
        print(QStringLiteral("❌ 请求辅助功能权限失败: ") + QString::fromUtf8(e.what()));
    }
}

void HomeController::switchPage(int pageIndex)
{
    if (pageIndex < 0 || pageIndex > static_cast<int>(SettingsPageType::other))
        return;
    switchPage(static_cast<SettingsPageType>(pageIndex));
}

void HomeController::switchPage(SettingsPageType page)
{
    m_currentPage = page;
    if (page == SettingsPageType::display) {
        // Each switch schedules its own refresh, a second after it.
        try {
            auto* osd = m_registry.find<DisplaySettingsController>();
            if (!osd)
                throw std::runtime_error("DisplaySettingsController is not registered");
            m_scheduler.singleShot(kDisplayRefreshDelayMs, [osd, alive = osd->lifetime().watch()] {
                startDetached(
                    alive, [osd] { return osd->refreshAllSettings(); }, QStringLiteral("❌ 刷新显示设置失败: "));
            });
        } catch (const std::exception& e) {
            Log::e(QStringLiteral("❌ 刷新显示设置失败: ") + QString::fromUtf8(e.what()));
        }
    }
    // Access can be granted or withdrawn while the program runs: every page
    // switch asks again.
    startDetached(
        lifetime().watch(), [this] { return checkAccessibilityPermission(); },
        QStringLiteral("❌ 检查辅助功能权限失败: "));
    emit notify();
}

}  // namespace tavrix
