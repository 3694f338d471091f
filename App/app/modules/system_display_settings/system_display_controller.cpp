#include "App/app/modules/system_display_settings/system_display_controller.h"

#include "App/app/modules/system_display_settings/desktop_display_settings.h"
#include "App/app/modules/system_display_settings/system_display_texts.h"

#include "App/core/controller_registry.h"
#include "App/core/detached_call.h"
#include "App/ffi_api.h"
#include "App/home_controller.h"
#include "App/input_relay/input_relay.h"
#include "App/utils/common_utils.h"
#include "App/utils/console.h"
#include "App/utils/notification_service.h"
#include "App/utils/sp.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <stdexcept>

namespace tavrix {
namespace {

using system_display::DisplayModeValue;

void print(const QString& line)
{
    Console::print(line);
}

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

std::optional<double> realValue(const engine::EncodableMap& map, const char* key)
{
    const engine::EncodableValue* value = map.find(key);
    if (!value)
        return std::nullopt;
    if (const auto real = value->toDouble())
        return real;
    if (const auto whole = value->toInt())
        return double(*whole);
    return std::nullopt;
}

std::vector<DisplayModeValue> modesFromPlugin(const std::vector<engine::EncodableMap>& maps)
{
    std::vector<DisplayModeValue> modes;
    modes.reserve(maps.size());
    for (const auto& map : maps)
        modes.push_back(system_display::modeFromPluginData(map));
    return modes;
}

// id-x-y-width-height-rotation-main per display, joined by "|".
QString configHash(const std::vector<DisplayInfo>& displays)
{
    QStringList parts;
    for (const DisplayInfo& d : displays)
        parts << QStringLiteral("%1-%2-%3-%4-%5-%6-%7")
                     .arg(d.displayId)
                     .arg(d.x)
                     .arg(d.y)
                     .arg(d.width)
                     .arg(d.height)
                     .arg(d.rotation)
                     .arg(d.isMain ? QStringLiteral("true") : QStringLiteral("false"));
    return QString::number(qHash(parts.join(QLatin1Char('|')), size_t(0)));
}

QString resolutionText(int64_t width, int64_t height)
{
    return QStringLiteral("%1 × %2").arg(width).arg(height);
}

QString refreshRateText(double refreshRate)
{
    return QStringLiteral("%1 Hz").arg(qRound(refreshRate));
}

QString rotationText(int64_t degrees)
{
    return QStringLiteral("%1°").arg(degrees);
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
                                                 HomeController* home, QObject* parent)
    : Controller(parent),
      m_registry(registry),
      m_scheduler(scheduler),
      m_ffi(ffi),
      m_home(home),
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
    if (!m_home)
        m_home = m_registry.find<HomeController>();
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

// ---------------------------------------------------------------- display list

QCoro::Task<std::vector<DisplayInfo>> SystemDisplayController::readDisplays()
{
    if (!m_home)
        throw std::runtime_error("HomeController is not registered");
    co_return co_await m_home->getDisplayInfo();
}

bool SystemDisplayController::chooseSelection(std::optional<int64_t> cachedId)
{
    const std::optional<int64_t> id =
        cachedId ? cachedId : (m_selectedDisplay ? std::optional(m_selectedDisplay->displayId) : std::nullopt);
    if (!id || m_displays.empty()) {
        m_selectedDisplay = m_displays.empty() ? std::nullopt : std::optional(m_displays.front());
        return false;
    }
    const auto found =
        std::find_if(m_displays.begin(), m_displays.end(), [&](const DisplayInfo& d) { return d.displayId == *id; });
    m_selectedDisplay = found != m_displays.end() ? *found : m_displays.front();
    return cachedId.has_value() && found != m_displays.end();
}

void SystemDisplayController::startPartialLoads()
{
    startDetached(refreshColorProfileInfo(), QStringLiteral("加载颜色描述文件失败: "));
    startDetached(loadResolutions(), QStringLiteral("加载分辨率信息失败: "));
    startDetached(loadRefreshRates(), QStringLiteral("加载刷新率信息失败: "));
}

QCoro::Task<void> SystemDisplayController::loadDisplayInfo()
{
    QPointer self(this);
    m_isLoading = true;
    emit notify();
    QString failure;
    try {
        std::vector<DisplayInfo> displays = co_await readDisplays();
        const std::optional<int64_t> cachedId = co_await Sp::getInt(PrefKeys::cachedSelectedDisplayId);
        if (!self)
            co_return;
        m_displays = std::move(displays);
        const bool hadId = cachedId || m_selectedDisplay;
        const bool restored = chooseSelection(cachedId);
        if (!hadId && m_selectedDisplay)
            print(QStringLiteral("使用默认显示器选择: ID %1").arg(m_selectedDisplay->displayId));
        if (restored)
            print(QStringLiteral("成功恢复缓存的显示器选择: ID %1").arg(*cachedId));
        m_currentRotation = m_selectedDisplay ? m_selectedDisplay->rotation : 0;
        startPartialLoads();
        emit notify();
        m_lastDisplayConfigHash = configHash(m_displays);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (!self)
        co_return;
    if (!failure.isNull()) {
        print(QStringLiteral("加载显示器信息失败: ") + failure);
        NotificationService::instance().error(localizedText(system_display::texts::loadFailed),
                                              localizedText(system_display::texts::loadFailedMessage) + failure);
    }
    m_isLoading = false;
    emit notify();
}

QCoro::Task<void> SystemDisplayController::refreshDisplayInfo()
{
    co_await loadDisplayInfo();
}

QCoro::Task<QString> SystemDisplayController::getDisplayConfigHash()
{
    Scheduler& scheduler = m_scheduler;  // still there if this controller is not
    try {
        co_return configHash(co_await readDisplays());
    } catch (const std::exception& e) {
        print(QStringLiteral("获取显示器配置哈希值失败: ") + errorText(e));
    }
    // Differs from any fingerprint, so the next comparison sees a change.
    co_return QString::number(scheduler.wallClock().toMSecsSinceEpoch());
}

QCoro::Task<void> SystemDisplayController::checkAndRefreshDisplayConfig()
{
    QPointer self(this);
    try {
        const QString hash = co_await getDisplayConfigHash();
        if (!self || hash == m_lastDisplayConfigHash)
            co_return;
        print(QStringLiteral("检测到显示器配置变化，自动刷新界面"));
        m_lastDisplayConfigHash = hash;
        co_await silentRefreshDisplayInfo();
    } catch (const std::exception& e) {
        print(QStringLiteral("检查显示器配置变化时发生错误: ") + errorText(e));
    }
}

QCoro::Task<void> SystemDisplayController::silentRefreshDisplayInfo()
{
    QPointer self(this);
    try {
        std::vector<DisplayInfo> displays = co_await readDisplays();
        const std::optional<int64_t> cachedId = co_await Sp::getInt(PrefKeys::cachedSelectedDisplayId);
        if (!self)
            co_return;
        m_displays = std::move(displays);
        chooseSelection(cachedId);
        m_currentRotation = m_selectedDisplay ? m_selectedDisplay->rotation : 0;
        if (m_selectedDisplay) {
            // Started together, awaited together.
            QCoro::Task<void> profile = refreshColorProfileInfo();
            QCoro::Task<void> resolutions = loadResolutions();
            QCoro::Task<void> rates = loadRefreshRates();
            co_await profile;
            co_await resolutions;
            co_await rates;
            if (!self)
                co_return;
        } else {
            m_currentColorProfile.reset();
            m_availableColorSpaces.clear();
            m_resolutions.clear();
            m_currentResolutionIndex.reset();
            m_refreshRates.clear();
            m_currentRefreshRate.reset();
        }
        emit notify();
    } catch (const std::exception& e) {
        print(QStringLiteral("静默刷新显示器信息失败: ") + errorText(e));
    }
}

// ---------------------------------------------------------------- selection

void SystemDisplayController::selectDisplay(const DisplayInfo& display)
{
    if (m_selectedDisplay && m_selectedDisplay->displayId == display.displayId)
        return;
    m_selectedDisplay = display;
    m_currentRotation = display.rotation;
    startDetached(cacheSelectedId(display.displayId), QStringLiteral("缓存显示器ID失败: "));
    startDetached(loadColorProfileInfo(display.displayId), QStringLiteral("加载颜色描述文件失败: "));
    startDetached(loadResolutions(), QStringLiteral("加载分辨率信息失败: "));
    startDetached(loadRefreshRates(), QStringLiteral("加载刷新率信息失败: "));
    emit notify();
}

void SystemDisplayController::selectDisplayById(qint64 displayId)
{
    const auto found = std::find_if(m_displays.begin(), m_displays.end(),
                                    [&](const DisplayInfo& d) { return d.displayId == displayId; });
    if (found != m_displays.end())
        selectDisplay(*found);
}

QCoro::Task<void> SystemDisplayController::cacheSelectedId(int64_t displayId)
{
    if (co_await Sp::setInt(PrefKeys::cachedSelectedDisplayId, displayId))
        print(QStringLiteral("已缓存显示器选择: ID %1").arg(displayId));
    else
        print(QStringLiteral("缓存显示器ID失败: 写入偏好设置失败"));
}

// ---------------------------------------------------------------- resolutions and rates

QCoro::Task<void> SystemDisplayController::loadResolutions()
{
    if (!m_selectedDisplay)
        co_return;
    QPointer self(this);
    const DisplayInfo display = *m_selectedDisplay;
    m_isLoadingResolutions = true;
    emit notify();
    std::vector<system_display::ResolutionEntry> resolutions;
    std::optional<int> index;
    try {
        const auto maps = co_await InputRelay::getAvailableResolutions(display.displayId);
        print(QStringLiteral("获取到 %1 个显示模式").arg(maps.size()));
        const QLocale locale = AppLocale::current();
        resolutions = system_display::processResolutions(modesFromPlugin(maps), display, locale);
        index = system_display::currentResolutionIndex(resolutions, display, locale);
    } catch (const std::exception& e) {
        print(QStringLiteral("加载分辨率信息失败: ") + errorText(e));
        resolutions.clear();
        index.reset();
    }
    if (!self)
        co_return;
    m_resolutions = std::move(resolutions);
    m_currentResolutionIndex = index;
    m_isLoadingResolutions = false;
    emit notify();
}

QCoro::Task<void> SystemDisplayController::refreshResolutions()
{
    co_await loadResolutions();
}

QCoro::Task<void> SystemDisplayController::loadRefreshRates()
{
    if (!m_selectedDisplay)
        co_return;
    QPointer self(this);
    const DisplayInfo display = *m_selectedDisplay;
    m_isLoadingRefreshRates = true;
    emit notify();
    try {
        const auto maps = co_await InputRelay::getAvailableResolutions(display.displayId);
        if (!self)
            co_return;
        m_refreshRates =
            system_display::processRefreshRates(modesFromPlugin(maps), int64_t(display.width), int64_t(display.height));
        const double current = co_await getCurrentRefreshRate();
        if (!self)
            co_return;
        m_currentRefreshRate = current;
    } catch (const std::exception& e) {
        print(QStringLiteral("加载刷新率信息失败: ") + errorText(e));
        if (!self)
            co_return;
        m_refreshRates.clear();
        m_currentRefreshRate.reset();
    }
    m_isLoadingRefreshRates = false;
    emit notify();
}

QCoro::Task<void> SystemDisplayController::refreshRefreshRates()
{
    co_await loadRefreshRates();
}

QCoro::Task<double> SystemDisplayController::getCurrentRefreshRate()
{
    const std::vector<double> offered = m_refreshRates;
    try {
        if (!m_selectedDisplay)
            throw std::runtime_error("no display selected");
        const engine::EncodableMap mode = co_await InputRelay::getDisplayResolution(m_selectedDisplay->displayId);
        co_return system_display::shownRefreshRate(offered, realValue(mode, "refreshRate"));
    } catch (const std::exception& e) {
        print(QStringLiteral("获取当前刷新率失败: ") + errorText(e));
    }
    co_return offered.empty() ? 60.0 : offered.front();
}

// ---------------------------------------------------------------- colour

QCoro::Task<void> SystemDisplayController::refreshColorProfileInfo()
{
    if (m_selectedDisplay)
        co_await loadColorProfileInfo(m_selectedDisplay->displayId);
}

QCoro::Task<void> SystemDisplayController::loadColorProfileInfo(int64_t displayId)
{
    if (!m_selectedDisplay || m_selectedDisplay->displayId != displayId)
        co_return;
    QCoro::Task<void> profile = loadCurrentColorProfile(displayId);
    QCoro::Task<void> spaces = loadAvailableColorSpaces(displayId);
    co_await profile;
    co_await spaces;
}

QCoro::Task<void> SystemDisplayController::loadCurrentColorProfile(int64_t displayId)
{
    QPointer self(this);
    m_isLoadingColorProfile = true;
    emit notify();
    std::optional<engine::EncodableMap> profile;
    try {
        profile = co_await InputRelay::getDisplayColorProfile(displayId);
    } catch (const std::exception& e) {
        print(QStringLiteral("加载当前颜色描述文件失败: ") + errorText(e));
    }
    if (!self)
        co_return;
    m_currentColorProfile = std::move(profile);
    m_isLoadingColorProfile = false;
    emit notify();
}

QCoro::Task<void> SystemDisplayController::loadAvailableColorSpaces(int64_t displayId)
{
    QPointer self(this);
    m_isLoadingColorSpaces = true;
    emit notify();
    std::vector<engine::EncodableMap> spaces;
    try {
        spaces = co_await InputRelay::getAvailableColorSpaces(displayId);
    } catch (const std::exception& e) {
        print(QStringLiteral("加载可用色彩空间失败: ") + errorText(e));
    }
    if (!self)
        co_return;
    m_availableColorSpaces = std::move(spaces);
    m_isLoadingColorSpaces = false;
    emit notify();
}

// ---------------------------------------------------------------- changes

QCoro::Task<void> SystemDisplayController::refreshAfterSettings()
{
    QPointer self(this);
    co_await m_scheduler.delay(kSettleDelayMs);
    if (!self)
        co_return;
    co_await loadDisplayInfo();
    if (self)
        emit notify();
}

QCoro::Task<void> SystemDisplayController::refreshAfterResolutionChange(QString method, int64_t width, int64_t height)
{
    QPointer self(this);
    co_await refreshAfterSettings();
    if (!self)
        co_return;
    co_await refreshResolutions();
    print(QStringLiteral("✅ 分辨率设置成功 (%1): %2x%3").arg(method).arg(width).arg(height));
}

QCoro::Task<void> SystemDisplayController::setDisplayResolution(int64_t displayId, int64_t width, int64_t height)
{
    QPointer self(this);
    emit notify();
    QString failure;
    try {
        const engine::EncodableMap current = co_await InputRelay::getDisplayResolution(displayId);
        const std::optional<double> refreshRate = realValue(current, "refreshRate");
        const engine::EncodableMap native = co_await InputRelay::getDisplayNativeResolution(displayId);
        const bool retina = co_await InputRelay::isRetinaDisplay(displayId);
        const auto nativeWidth = realValue(native, "width"), nativeHeight = realValue(native, "height");
        print(QStringLiteral("🖥️ 设置分辨率 %1x%2, 当前刷新率: %3, 原生分辨率: %4x%5, Retina: %6")
                  .arg(width)
                  .arg(height)
                  .arg(refreshRate ? QString::number(*refreshRate) : QStringLiteral("未知"))
                  .arg(nativeWidth.value_or(0))
                  .arg(nativeHeight.value_or(0))
                  .arg(retina ? QStringLiteral("是") : QStringLiteral("否")));

        QString method = QStringLiteral("displayplacer");
        bool ok = co_await m_ffi.ffiSetDisplayResolution(displayId, width, height, refreshRate.value_or(60.0));
        if (!ok) {
            method = QStringLiteral("AppleScript");
            print(QStringLiteral("🔄 displayplacer 失败，尝试 AppleScript 方法..."));
            ok = co_await InputRelay::setDisplayResolutionAppleScript(displayId, width, height, refreshRate);
        }
        if (!ok) {
            method = QStringLiteral("SystemLevel");
            print(QStringLiteral("🔄 AppleScript 失败，尝试系统级方法..."));
            ok = co_await InputRelay::setDisplayResolutionSystemLevel(displayId, width, height, refreshRate);
        }
        if (!ok) {
            method = QStringLiteral("Optimized");
            print(QStringLiteral("🔄 系统级方法失败，尝试优化方法..."));
            ok = co_await InputRelay::setDisplayResolutionOptimized(displayId, width, height, refreshRate);
            if (ok) {
                const bool isNative =
                    nativeWidth && nativeHeight && int64_t(*nativeWidth) == width && int64_t(*nativeHeight) == height;
                print(isNative
                          ? QStringLiteral("🎯 使用原生分辨率，显示效果最佳")
                          : QStringLiteral(
                              "⚠️ 非原生分辨率可能导致显示模糊，建议使用系统偏好设置"));
            }
        }
        if (!ok) {
            method = QStringLiteral("Standard");
            print(QStringLiteral("🔄 优化方法失败，尝试标准方法..."));
            ok = co_await InputRelay::setDisplayResolution(displayId, width, height, refreshRate);
            if (!ok)
                print(QStringLiteral("❌ 所有方法都失败，可能需要手动设置"));
        }
        if (!self)
            co_return;
        if (ok)
            co_await refreshAfterResolutionChange(method, width, height);
        else
            reportRefusedChange(system_display::texts::resolution, resolutionText(width, height));
        co_return;
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    print(QStringLiteral("❌ 设置分辨率时发生异常: ") + failure);
    try {
        const engine::EncodableMap current = co_await InputRelay::getDisplayResolution(displayId);
        const bool ok =
            co_await InputRelay::setDisplayResolution(displayId, width, height, realValue(current, "refreshRate"));
        if (!self)
            co_return;
        if (ok) {
            co_await refreshAfterResolutionChange(QStringLiteral("Standard"), width, height);
            co_return;
        }
    } catch (const std::exception& e) {
        print(QStringLiteral("❌ 降级方法也异常: ") + errorText(e));
    }
    if (self)
        reportRefusedChange(system_display::texts::resolution, resolutionText(width, height));
}

QCoro::Task<void> SystemDisplayController::setDisplayRefreshRate(int64_t displayId, double refreshRate)
{
    QPointer self(this);
    try {
        const engine::EncodableMap current = co_await InputRelay::getDisplayResolution(displayId);
        const auto width = realValue(current, "width"), height = realValue(current, "height");
        if (!width || !height)
            throw std::runtime_error("当前显示模式没有宽高");
        const bool ok =
            co_await InputRelay::setDisplayResolution(displayId, int64_t(*width), int64_t(*height), refreshRate);
        if (!ok) {
            if (self)
                reportRefusedChange(system_display::texts::refreshRate, refreshRateText(refreshRate));
            co_return;
        }
        if (!self)
            co_return;
        co_await refreshAfterSettings();
        if (self)
            co_await refreshRefreshRates();
    } catch (const std::exception& e) {
        print(QStringLiteral("设置显示器刷新率时发生异常: ") + errorText(e));
        if (self)
            reportRefusedChange(system_display::texts::refreshRate, refreshRateText(refreshRate));
    }
}

QCoro::Task<void> SystemDisplayController::setDisplayRotation(int64_t displayId, int64_t rotation)
{
    QPointer self(this);
    print(QStringLiteral("🔄 设置显示器 %1 旋转: %2°").arg(displayId).arg(rotation));
    try {
        const int64_t mainId = co_await InputRelay::getMainDisplayId();
        if (displayId == mainId) {
            print(QStringLiteral("主显示器不支持旋转"));
            co_return;
        }
        const bool ok = co_await m_ffi.ffiSetDisplayRotation(displayId, rotation);
        if (!self)
            co_return;
        if (!ok) {
            print(QStringLiteral("❌ 显示器 %1 旋转到 %2° 失败").arg(displayId).arg(rotation));
            reportRefusedChange(system_display::texts::rotation, rotationText(rotation));
            co_return;
        }
        m_currentRotation = rotation;
        emit notify();
        co_await refreshAfterSettings();
        print(QStringLiteral("✅ 显示器 %1 已旋转到 %2°").arg(displayId).arg(rotation));
    } catch (const std::exception& e) {
        print(QStringLiteral("设置显示器旋转失败: ") + errorText(e));
        if (self)
            reportRefusedChange(system_display::texts::rotation, rotationText(rotation));
    }
}

QCoro::Task<void> SystemDisplayController::setDisplayColorSpace(int64_t displayId, QString colorSpaceName)
{
    QPointer self(this);
    try {
        const bool ok = co_await InputRelay::setDisplayColorSpace(colorSpaceName.toStdString(), displayId);
        if (!ok || !self)
            co_return;
        co_await refreshAfterSettings();
        if (self)
            co_await refreshColorProfileInfo();
    } catch (const std::exception& e) {
        print(QStringLiteral("设置显示器色彩空间失败: ") + errorText(e));
    }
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
        failure = errorText(e);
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
