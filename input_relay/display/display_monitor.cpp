/*
 * Turns display reconfigurations and the application's own signals into one kind of notification
 * that carries the current display list. A reconfiguration callback first waits for the
 * notification delay, the signals skip it, and both then go through
 * notifyDisplayConfigurationChanged, which builds the arguments and queues the sending. Starting
 * registers the callback and then the observers; stopping undoes both. The callback and the
 * delayed work reach the monitor through a weak reference to m_self.
 */
#include "input_relay/display/display_monitor.h"

#include "input_relay/display/display_enumeration.h"
#include "input_relay/plugin_log.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStringList>

namespace tavrix::input_relay {

using engine::EncodableList;
using engine::EncodableMap;

std::vector<std::string> changeLabels(uint32_t flags)
{
    namespace C = platform::DisplayChange;
    static const std::pair<uint32_t, const char*> kLabels[] = {
        {C::Add, "添加显示器"},
        {C::Remove, "移除显示器"},
        {C::Enabled, "启用显示器"},
        {C::Disabled, "禁用显示器"},
        {C::Mirror, "镜像设置变化"},
        {C::UnMirror, "取消镜像"},
        {C::DesktopShapeChanged, "桌面形状变化"},
    };
    std::vector<std::string> labels;
    // The bits are tested one by one: Add together with DesktopShapeChanged gives two labels, in
    // table order. Bits outside the table are passed over, and 0 gives an empty list.
    for (const auto& [flag, label] : kLabels)
        if (flags & flag)
            labels.emplace_back(label);
    return labels;
}

// Registers nothing yet. The display system and the enumeration are kept as references, so both
// must outlive the monitor.
DisplayMonitor::DisplayMonitor(platform::DisplaySystem& displays, DisplayEnumeration& enumeration, Notify notify,
                               DelayedRun delayedRun)
    : m_displays(displays),
      m_enumeration(enumeration),
      m_notify(std::move(notify)),
      m_delayedRun(std::move(delayedRun)),
      m_self(std::make_shared<DisplayMonitor*>(this))
{
}

DisplayMonitor::~DisplayMonitor()
{
    // The plugin lives as long as the process; when an owner does end it
    // earlier, nothing may call back into freed memory.
    if (m_token)
        m_displays.removeReconfigurationCallback(*m_token);
}

bool DisplayMonitor::startDisplayMonitoring()
{
    pluginLog(QStringLiteral(" 🖥️ 开始监听显示器配置变化"));
    // A second start would overwrite m_token, and the earlier callback could then no longer be
    // removed. Stopping first also drops the old observers.
    stopDisplayMonitoring();

    platform::ReconfigurationToken token = 0;
    std::weak_ptr<DisplayMonitor*> weak = m_self;
    const int error = m_displays.registerReconfigurationCallback(
        [weak](platform::DisplayId display, uint32_t flags) {
            if (auto self = weak.lock())
                (*self)->handleDisplayConfigurationChange(display, flags);
        },
        &token);
    if (error != platform::DisplayError::NoError) {
        pluginLog(QStringLiteral(" ❌ 注册显示器配置回调失败, 错误: %1").arg(error));
        m_token.reset();
        return false;
    }
    // Stored only after success, because isMonitoring and the removal code take a token to mean a
    // live registration.
    m_token = token;
    pluginLog(QStringLiteral(" ✅ 显示器配置回调注册成功"));
    addObservers();
    return true;
}

// May be called when nothing is running. Notifications already queued by runLater are not
// withdrawn: one that is still waiting out its 500 ms is sent as long as the monitor exists.
void DisplayMonitor::stopDisplayMonitoring()
{
    pluginLog(QStringLiteral(" 🛑 停止监听显示器配置变化"));
    if (m_token) {
        m_displays.removeReconfigurationCallback(*m_token);
        m_token.reset();
        pluginLog(QStringLiteral(" ✅ 显示器配置回调已移除"));
    }
    removeObservers();
}

void DisplayMonitor::handleDisplayConfigurationChange(platform::DisplayId display, uint32_t flags)
{
    pluginLog(QStringLiteral(" 🔄 显示器配置变化: 显示器 %1, 标志 %2").arg(display).arg(flags));
    std::vector<std::string> labels = changeLabels(flags);
    QStringList joined;
    for (const auto& label : labels)
        joined << QString::fromStdString(label);
    pluginLog(QStringLiteral(" 📝 变化类型: %1").arg(joined.join(QStringLiteral(", "))));

    // The labels are moved into the closure, so the log text has to be built before this line.
    // They describe the moment of the callback, while the display list is read only after the
    // delay.
    runLater(kNotificationDelayMs, [display, labels = std::move(labels)](DisplayMonitor& self) {
        self.notifyDisplayConfigurationChanged(display, labels);
    });
}

void DisplayMonitor::applicationDidBecomeActive()
{
    pluginLog(QStringLiteral(" 🔆 应用已激活, 刷新显示器信息"));
    notifyDisplayConfigurationChanged(0, {kApplicationActiveLabel});
}

void DisplayMonitor::screenParametersDidChange()
{
    pluginLog(QStringLiteral(" 📐 屏幕参数已变化"));
    notifyDisplayConfigurationChanged(0, {kScreenParametersLabel});
}

void DisplayMonitor::notifyDisplayConfigurationChanged(platform::DisplayId display,
                                                       const std::vector<std::string>& changeTypes)
{
    // Tested before the arguments are built, so the displays are not queried when there is no
    // receiver.
    if (!m_notify) {
        pluginLog(QStringLiteral(" ⚠️ methodChannel 为空, 无法通知 UI 端显示器配置变化"));
        return;
    }
    EncodableList labels(changeTypes.begin(), changeTypes.end());
    EncodableMap arguments;
    arguments.set("displayId", static_cast<int64_t>(display));
    arguments.set("changeTypes", std::move(labels));
    // Seconds with a fraction: 1500 ms become 1.5.
    arguments.set("timestamp", static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0);
    arguments.set("allDisplays", m_enumeration.getDisplayInfo());
    pluginLog(QStringLiteral(" 📤 通知 UI 端显示器配置变化: 显示器 %1").arg(display));

    // Goes through m_delayedRun even without a delay. With a timer behind it, m_notify runs on a
    // later pass of the event loop and not inside this call.
    runLater(0, [arguments = std::move(arguments)](DisplayMonitor& self) { self.m_notify(arguments); });
}

void DisplayMonitor::runLater(int delayMs, std::function<void(DisplayMonitor&)> fn)
{
    std::weak_ptr<DisplayMonitor*> weak = m_self;
    m_delayedRun(delayMs, [weak, fn = std::move(fn)] {
        if (auto self = weak.lock())
            fn(**self);
    });
}

void DisplayMonitor::addObservers()
{
    // Null when there is no GUI application. The reconfiguration callback then works alone, and
    // starting still reports success.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    m_observer = std::make_unique<QObject>();
    QObject* context = m_observer.get();
    QObject::connect(app, &QGuiApplication::applicationStateChanged, context, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            applicationDidBecomeActive();
    });
    // Screens coming, going or changing roles are the screen parameters
    // changing; the screens themselves belong to the UI thread and are not
    // touched here.
    QObject::connect(app, &QGuiApplication::screenAdded, context, [this] { screenParametersDidChange(); });
    QObject::connect(app, &QGuiApplication::screenRemoved, context, [this] { screenParametersDidChange(); });
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, context, [this] { screenParametersDidChange(); });
    // A screen that changes resolution or moves is a change of the screen
    // parameters as well. Screens are connected on the UI thread, while they
    // are sure to exist; their signals then arrive queued here.
    const auto watchGeometry = [this, context](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, context, [this] { screenParametersDidChange(); });
    };
    // Runs at once when called on the application's thread and is queued otherwise. In the queued
    // case the observer may be deleted first, hence the guarded pointer.
    QMetaObject::invokeMethod(app, [app, watchGeometry, alive = QPointer<QObject>(context)] {
        if (!alive)
            return;  // monitoring stopped meanwhile
        for (QScreen* screen : app->screens())
            watchGeometry(screen);
    });
    // Covers screens added later, which the loop above cannot see. The direct connection runs it
    // in the emitting thread instead of queueing it for the observer's thread.
    QObject::connect(app, &QGuiApplication::screenAdded, context, watchGeometry, Qt::DirectConnection);
}

void DisplayMonitor::removeObservers()
{
    m_observer.reset();  // disconnects everything it received
}

}  // namespace tavrix::input_relay
