#include "App/touch/display_tracker.h"

#include "App/core/guarded_wait.h"
#include "App/relay_client/input_relay.h"
#include "App/touch/touch_monitor_identity.h"
#include "App/utils/text_format.h"

#include <QStringList>

namespace tavrix {

namespace {

// Where the target lies and which way it is turned: a half turn keeps the
// bounds but mirrors every touch, so it is a change as much as a move.
struct Bounds {
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    int64_t rotation = 0;
    // Compares the numbers exactly; values that come unchanged from the plugin compare equal.
    bool operator==(const Bounds&) const = default;
};

Bounds boundsOf(const DisplayInfo& d)
{
    return Bounds{d.x, d.y, d.width, d.height, d.rotation};
}

// Cuts the fraction off towards zero: 1919.9 gives "1919" and -0.5 gives "0". For log text only.
QString whole(double v)
{
    return QString::number(static_cast<long long>(v));
}

QString boundsText(const Bounds& b)
{
    return whole(b.width) + u'x' + whole(b.height) + QStringLiteral(" at (") + whole(b.x) + QStringLiteral(", ")
        + whole(b.y) + u')';
}

// 7908 gives "0x1ee4"; an absent number gives the word for unknown.
QString hexOrUnknown(const std::optional<int64_t>& v)
{
    return v ? QStringLiteral("0x") + QString::number(*v, 16) : QStringLiteral("未知");
}

using text::errorText;

}  // namespace

DisplayTracker::DisplayTracker(Scheduler& scheduler, Hooks hooks)
    : m_scheduler(scheduler), m_console(scheduler), m_hooks(std::move(hooks))
{
}

DisplayTracker::~DisplayTracker()
{
    // The callback slot must not keep pointing at a tracker that is gone.
    if (m_callbackRegistered)
        InputRelay::setDisplayConfigurationChangedCallback({});
}

// Both numbers must match. An absent ID compares unequal to a number, so a display that does not
// report its EDID is not taken for the touch monitor.
bool DisplayTracker::isTouchMonitor(const DisplayInfo& display)
{
    return display.vendorId == TouchMonitorIdentity::kEdidVendorId
        && display.productId == TouchMonitorIdentity::kEdidProductId;
}

ScreenPoint DisplayTracker::convert(int tx, int ty) const
{
    if (!m_targetDisplay) {
        m_console.plain(QStringLiteral("⚠️ 警告: 目标显示器信息为空，使用默认坐标转换"));
        return ScreenPoint{};
    }
    return TouchMapper::toScreen(tx, ty, *m_targetDisplay, m_targetWidth, m_targetHeight);
}

// Without a target the movement is treated as on an unrotated display, so gestures can still be
// told apart before the monitor is found.
TouchDelta DisplayTracker::convertDelta(double dx, double dy) const
{
    return TouchMapper::toDisplayAxes(dx, dy, m_targetDisplay ? m_targetDisplay->rotation : 0);
}

// Static, so it needs no tracker while it waits. An entry that is not a display makes the whole
// reading fail with an exception, which the callers catch.
QCoro::Task<std::vector<DisplayInfo>> DisplayTracker::fetchDisplays()
{
    co_return DisplayInfo::fromPluginData(co_await InputRelay::getDisplayInfo());
}

void DisplayTracker::setTarget(const DisplayInfo& display)
{
    m_targetDisplay = display;
    m_targetWidth = display.width;
    m_targetHeight = display.height;
    // Called last, so that the hook already finds the new display and size through the getters.
    if (m_hooks.onTargetChanged)
        m_hooks.onTargetChanged();
}

QCoro::Task<void> DisplayTracker::identify()
{
    try {
        const std::vector<DisplayInfo> displays = co_await untilClosed(m_life, fetchDisplays());
        displaysRead(displays);
        for (const DisplayInfo& display : displays) {
            m_console.plain(QStringLiteral("🖥️ 显示器信息: ") + display.toString());
            if (display.isMain) {
                m_mainDisplay = display;
                m_console.plain(QStringLiteral("✅ 找到主显示器设备: ") + display.toString());
            }
            if (isTouchMonitor(display)) {
                setTarget(display);
                m_console.plain(QStringLiteral("✅ 找到已知的HID触摸显示器设备: ") + display.toString());
            }
        }
        analyzeLayout(displays);
        if (m_targetDisplay)
            configureTarget(*m_targetDisplay);
    } catch (const std::exception& e) {
        m_console.plain(QStringLiteral("❌ 获取显示器信息失败: ") + errorText(e));
    }
}

// Works without waiting, from any source of readings. Everything is picked from the list first and
// compared afterwards, so the log and the hooks speak of one consistent reading.
void DisplayTracker::update(const std::vector<DisplayInfo>& displays)
{
    m_console.stamped("🖥️", QStringLiteral("🔄 更新显示器信息..."));
    // These point into the caller's list and are valid during this call only; what has to last is
    // copied into the members.
    const DisplayInfo* main = nullptr;
    const DisplayInfo* touch = nullptr;
    for (const DisplayInfo& display : displays) {
        m_console.plain(QStringLiteral("🖥️ 显示器信息: ") + display.toString());
        if (display.isMain)
            main = &display;  // the last one wins
        if (isTouchMonitor(display))
            touch = &display;
    }

    bool targetChanged = false;
    // A vanished monitor keeps its last target; only bounds and rotation count as a change.
    if (touch && !(m_targetDisplay && boundsOf(*m_targetDisplay) == boundsOf(*touch))) {
        setTarget(*touch);
        m_console.plain(QStringLiteral("✅ 已知显示器信息已更新"));
        targetChanged = true;
    }
    bool mainChanged = false;
    // The main display is told by its ID: the role moving from display 1 to display 2 is a change,
    // a new resolution on display 1 is not.
    if (main && (!m_mainDisplay || m_mainDisplay->displayId != main->displayId)) {
        m_mainDisplay = *main;
        m_console.plain(QStringLiteral("✅ 主显示器信息已更新"));
        mainChanged = true;
    }
    if (!targetChanged && !mainChanged) {
        m_console.plain(QStringLiteral("ℹ️ 显示器信息无实际变化"));
        return;
    }
    analyzeLayout(displays);
    if (m_targetDisplay)
        configureTarget(*m_targetDisplay);
    m_console.plain(QStringLiteral("🎯 显示器配置更新完成，触摸坐标映射已重新配置"));
    // Fires once per update, even when target and main display both changed, and after
    // onTargetChanged.
    if (m_hooks.onUpdated)
        m_hooks.onUpdated();
}

void DisplayTracker::displaysRead(const std::vector<DisplayInfo>& displays) const
{
    if (m_hooks.onDisplaysRead)
        m_hooks.onDisplaysRead(displays);
}

QCoro::Task<void> DisplayTracker::checkChanges()
{
    try {
        const std::vector<DisplayInfo> displays = co_await untilClosed(m_life, fetchDisplays());
        displaysRead(displays);
        if (!m_targetDisplay) {
            update(displays);
            co_return;
        }
        Bounds current;  // an absent monitor compares as an empty display
        for (const DisplayInfo& display : displays) {
            if (isTouchMonitor(display)) {
                current = boundsOf(display);
                break;
            }
        }
        const Bounds previous = boundsOf(*m_targetDisplay);
        if (current == previous)
            co_return;
        m_console.plain(QStringLiteral("📊 检测到已知显示器配置变化"));
        m_console.plain(QStringLiteral("  ├─ 原始: ") + boundsText(previous));
        m_console.plain(QStringLiteral("  └─ 新的: ") + boundsText(current));
        update(displays);
    } catch (const std::exception& e) {
        m_console.stamped("🖥️", QStringLiteral("❌ 轮询检查显示器信息失败: ") + errorText(e));
    }
}

// Entry point for the plugin's notifications. The ID and the change types serve the log alone;
// what is acted on is the display list, which goes the same way as a polled reading.
void DisplayTracker::onDisplayConfigurationChanged(const engine::EncodableMap& notification)
{
    std::optional<int64_t> displayId;
    QStringList changeTypes;
    const engine::EncodableList* allDisplays = nullptr;
    if (const auto* v = notification.find("displayId"))
        displayId = v->toInt();
    if (const auto* v = notification.find("changeTypes"); v && v->toList()) {
        // Entries that are not strings are left out of the log line and do no harm to the rest.
        for (const auto& type : *v->toList())
            if (const std::string* s = type.toString())
                changeTypes << QString::fromStdString(*s);
    }
    if (const auto* v = notification.find("allDisplays"))
        allDisplays = v->toList();

    m_console.plain(QStringLiteral("🔄 收到显示器配置变化通知:"));
    m_console.plain(QStringLiteral("  ├─ 显示器ID: ")
                    + (displayId ? QString::number(*displayId) : QStringLiteral("null")));
    m_console.plain(QStringLiteral("  ├─ 变化类型: ") + changeTypes.join(QStringLiteral(", ")));
    m_console.plain(QStringLiteral("  └─ 显示器数量: ") + QString::number(allDisplays ? allDisplays->size() : 0));

    // A map that cannot be read drops the whole notification.
    std::vector<DisplayInfo> displays;
    try {
        // A notification without a list passes on as an empty reading.
        if (allDisplays) {
            displays.reserve(allDisplays->size());
            for (const auto& value : *allDisplays) {
                const engine::EncodableMap* map = value.toMap();
                // Caught just below, so that a wrong entry is treated like a map with wrong keys
                // and no half-read list reaches update().
                if (!map)
                    throw std::runtime_error("display entry is not a map: " + engine::toDebugString(value));
                displays.push_back(DisplayInfo::fromPluginData(*map));
            }
        }
    } catch (const std::exception& e) {
        m_console.plain(QStringLiteral("❌ 显示器配置变化通知无法解析，已忽略: ") + errorText(e));
        return;
    }
    displaysRead(displays);
    update(displays);
}

QCoro::Task<void> DisplayTracker::startMonitoring()
{
    if (m_isDisplayMonitoring)
        co_return;
    m_console.stamped("🖥️", QStringLiteral("启动显示器配置监听..."));
    InputRelay::setDisplayConfigurationChangedCallback(
        [this](const engine::EncodableMap& notification) { onDisplayConfigurationChanged(notification); });
    m_callbackRegistered = true;
    try {
        const bool started = co_await untilClosed(m_life, InputRelay::startDisplayMonitoring());
        if (started) {
            m_isDisplayMonitoring = true;
            m_console.plain(QStringLiteral("✅ 显示器配置监听启动成功"));
        } else {
            m_console.plain(QStringLiteral("❌ 显示器配置监听启动失败，将使用轮询策略"));
        }
    } catch (const std::exception& e) {
        m_console.plain(QStringLiteral("❌ 显示器配置监听启动异常: ") + errorText(e));
    }
    startPolling();
}

void DisplayTracker::startPolling()
{
    m_pollingTimer =
        Timer(m_scheduler, m_scheduler.periodic(kPollIntervalMs, [this] { runCheck(this, m_life.watch()); }));
    m_console.plain(QStringLiteral("✅ 显示器轮询策略已启动（3秒间隔）"));
}

// Static, with the watch passed by value, so that the tracker's life is tested before anything is
// read through `self`.
QCoro::Task<void> DisplayTracker::runCheck(DisplayTracker* self, LifeToken::Watch alive)
{
    if (!alive.expired())
        co_await self->checkChanges();
}

QCoro::Task<void> DisplayTracker::stopMonitoring()
{
    m_pollingTimer.cancel();
    if (!m_isDisplayMonitoring)
        co_return;
    m_console.stamped("🖥️", QStringLiteral("停止显示器配置监听..."));
    try {
        co_await untilClosed(m_life, InputRelay::stopDisplayMonitoring());
        InputRelay::setDisplayConfigurationChangedCallback({});
        m_callbackRegistered = false;
        m_isDisplayMonitoring = false;
        m_console.plain(QStringLiteral("✅ 显示器配置监听已停止"));
    } catch (const std::exception& e) {
        m_console.plain(QStringLiteral("❌ 停止显示器配置监听异常: ") + errorText(e));
    }
}

// Prints the target and sets nothing: the conversion reads the stored target directly.
void DisplayTracker::configureTarget(const DisplayInfo& display) const
{
    m_console.stamped("🎯", QStringLiteral("配置目标显示器:"));
    m_console.plain(QStringLiteral("  显示器ID: ") + QString::number(display.displayId));
    m_console.plain(QStringLiteral("  分辨率: ") + whole(display.width) + u'x' + whole(display.height));
    m_console.plain(QStringLiteral("  位置: (") + QString::number(display.x) + QStringLiteral(", ")
                    + QString::number(display.y) + u')');
}

// Writes the layout to the console and changes no state; the main display found here is used for
// the closing message alone.
void DisplayTracker::analyzeLayout(const std::vector<DisplayInfo>& displays) const
{
    m_console.plain(QStringLiteral("🖥️ ===== 多显示器布局分析 ====="));
    const DisplayInfo* main = nullptr;
    int n = 0;
    for (const DisplayInfo& d : displays) {
        m_console.plain(QStringLiteral("显示器 %1:").arg(++n));
        m_console.plain(QStringLiteral("  ID: ") + QString::number(d.displayId));
        m_console.plain(QStringLiteral("  尺寸: ") + whole(d.width) + u'x' + whole(d.height));
        m_console.plain(QStringLiteral("  位置: (") + QString::number(d.x) + QStringLiteral(", ") + QString::number(d.y)
                        + u')');
        m_console.plain(QStringLiteral("  主显示器: ") + (d.isMain ? QStringLiteral("是") : QStringLiteral("否")));
        m_console.plain(QStringLiteral("  厂商ID: ") + hexOrUnknown(d.vendorId) + QStringLiteral(", 产品ID: ")
                        + hexOrUnknown(d.productId));
        if (isTouchMonitor(d))
            m_console.plain(QStringLiteral("  ⭐ 这是我们的HID触摸显示器！"));
        if (d.isMain)
            main = &d;
    }
    if (main)
        m_console.plain(QStringLiteral("✅ 主显示器已找到: ID=") + QString::number(main->displayId));
    else
        m_console.plain(QStringLiteral("⚠️ 警告: 未找到主显示器！"));
    m_console.plain(QString(32, u'='));
}

}  // namespace tavrix
