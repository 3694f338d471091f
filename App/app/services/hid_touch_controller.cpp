#include "App/app/services/hid_touch_controller.h"

#include "App/core/detached_call.h"
#include "App/core/guarded_wait.h"
#include "App/hid/hid_platform.h"
#include "App/hid/usb_device.h"
#include "App/touch/touch_monitor_identity.h"
#include "App/touch/touch_sample_ring.h"
#include "App/utils/text_format.h"
#include "engine/desktop_session.h"

#include <QMetaMethod>

#include <exception>

namespace tavrix {

namespace {

QString onOff(bool on)
{
    return on ? QStringLiteral("开启") : QStringLiteral("关闭");
}

using text::errorText;

}  // namespace

HidTouchController::HidTouchController(Scheduler& scheduler, QObject* parent)
    : Controller(parent),
      m_scheduler(scheduler),
      m_console(scheduler),
      m_compositorHandlesTouch(engine::isWaylandSession()),
      m_tracker(scheduler,
                DisplayTracker::Hooks{[this] { emit targetSizeChanged(); }, [this] { emit notify(); },
                                      [this](const std::vector<DisplayInfo>& displays) {
                                          if (m_compositorHandlesTouch && !m_closed)
                                              m_compositorTouch.follow(displays);
                                      }}),
      m_pointer(
          scheduler, m_tracker, m_missionControl, [this] { emit gestureStateChanged(); }, m_gestureObserver,
          lifetime()),
      m_multiFinger(scheduler, m_tracker, m_missionControl, [this] { emit gestureStateChanged(); }),
      m_multiFingerActions(
          scheduler, m_missionControl, [this] { emit gestureStateChanged(); }, m_gestureObserver, lifetime())
{
    m_gestureObserver.connect(
        [this] {
            static const QMetaMethod signal = QMetaMethod::fromSignal(&HidTouchController::gestureRecognized);
            return isSignalConnected(signal);
        },
        [this](const QString& gesture, const QString& action) { emit gestureRecognized(gesture, action); });
}

HidTouchController::~HidTouchController()
{
    endLifetime();  // work still waiting ends before the members it would touch go
    m_dataSubscription.cancel();
    if (m_openDevice)
        m_openDevice->close();
}

// ---- life ----

void HidTouchController::onInit()
{
    Controller::onInit();
    initializeGestureRecognizer();
    if (m_compositorHandlesTouch) {
        m_console.stamped("🖐️",
                          QStringLiteral("Wayland: 触摸由合成器处理，不读取触摸接口，只把触摸屏映射到显示器"));
        startDetached(m_tracker.identify(), QStringLiteral("❌ 显示器识别失败: "));
        startDetached(m_tracker.startMonitoring(), QStringLiteral("❌ 显示器配置监听启动异常: "));
        return;
    }
    startDetached(listDevices(), QStringLiteral("❌ 扫描HID设备失败: "));
    startDetached(m_tracker.startMonitoring(), QStringLiteral("❌ 显示器配置监听启动异常: "));
}

void HidTouchController::onClose()
{
    m_closed = true;
    if (m_recognizer)
        m_recognizer->dispose();
    resetAllGestureStates();
    if (m_compositorHandlesTouch)
        m_compositorTouch.release();
    else
        disconnectDevice();
    startDetached(m_tracker.stopMonitoring(), QStringLiteral("❌ 停止显示器配置监听异常: "));
    stopDeviceScanning();
    Controller::onClose();
}

// ---- observable fields ----

void HidTouchController::setConnected(bool connected)
{
    if (m_isConnected == connected)
        return;
    m_isConnected = connected;
    if (connected)
        m_kernelTouchscreen.touchHeld();
    else
        m_kernelTouchscreen.touchReleased(m_autoConnectEnabled, touchMonitorDisplayId());
    emit isConnectedChanged();
}

std::optional<int64_t> HidTouchController::touchMonitorDisplayId() const
{
    const auto& target = m_tracker.targetDisplay();
    if (target && DisplayTracker::isTouchMonitor(*target))
        return target->displayId;
    return std::nullopt;
}

void HidTouchController::setConnectionStatus(std::optional<QString> status)
{
    if (m_connectionStatus == status)
        return;
    m_connectionStatus = std::move(status);
    emit connectionStatusChanged();
}

// ---- finding the interface ----

bool HidTouchController::isTouchInterface(const Device& device)
{
    return device.vendorId == TouchMonitorIdentity::kHidVendorId
        && device.productId == TouchMonitorIdentity::kHidProductId
        && device.usagePage == TouchMonitorIdentity::kTouchUsagePage
        && device.usage == TouchMonitorIdentity::kTouchUsage;
}

std::shared_ptr<UsbDevice> HidTouchController::findTouchInterface()
{
    for (const auto& device : getDeviceList()) {
        if (device && isTouchInterface(*device))
            return device;  // the first match in enumeration order
    }
    return nullptr;
}

QCoro::Task<void> HidTouchController::listDevices()
{
    try {
        const std::shared_ptr<UsbDevice> found = findTouchInterface();
        if (found) {
            m_device = found;
            m_console.stamped("🔍", QStringLiteral("找到已知的HID触摸显示器设备: ") + found->toString());
            co_await untilClosed(lifetime(), m_tracker.identify());
            if (m_autoConnectEnabled && !m_isConnected && !m_closed) {
                m_console.stamped("✨", QStringLiteral("自动连接开关已开启，正在自动连接设备..."));
                connectDevice(false);
            }
        }
        if (found && m_isConnected)
            stopDeviceScanning();
        else
            startDeviceScanning();
    } catch (const std::exception& e) {
        m_console.plain(QStringLiteral("❌ 扫描HID设备失败: ") + errorText(e));
        startDeviceScanning();
    }
    emit notify();
}

// ---- the periodic scan ----

void HidTouchController::startDeviceScanning()
{
    if (m_closed || m_compositorHandlesTouch)
        return;
    if (m_isScanning) {
        m_console.stamped("🔍", QStringLiteral("设备定时扫描已在运行中"));
        return;
    }
    if (m_isConnected) {
        m_console.stamped("🔍", QStringLiteral("设备已连接，无需启动定时扫描"));
        return;
    }
    if (!m_autoConnectEnabled) {
        m_console.stamped("🔍", QStringLiteral("自动连接已关闭，不启动定时扫描"));
        return;
    }
    m_console.stamped("🔍", QStringLiteral("启动HID设备定时扫描（每3秒）..."));
    m_console.stamped(
        "🔍",
        QStringLiteral("当前状态: 已连接=%1, 自动连接=%2")
            .arg(m_isConnected ? QStringLiteral("是") : QStringLiteral("否"), onOff(m_autoConnectEnabled)));
    m_scanTimer = Timer(m_scheduler, m_scheduler.periodic(kScanIntervalMs, [this] { onScanTick(); }));
    m_isScanning = true;
    m_console.stamped("🔍", QStringLiteral("HID设备定时扫描已启动"));
}

void HidTouchController::stopDeviceScanning()
{
    if (!m_isScanning)
        return;
    m_scanTimer.cancel();
    m_isScanning = false;
    m_console.stamped("🔍", QStringLiteral("停止HID设备定时扫描"));
    m_console.stamped("🔍", QStringLiteral("HID设备定时扫描已停止"));
}

void HidTouchController::onScanTick()
{
    if (!m_autoConnectEnabled) {
        m_console.stamped("🔍", QStringLiteral("自动连接已关闭，停止设备扫描"));
        stopDeviceScanning();
        return;
    }
    if (m_isConnected) {
        m_console.stamped("🔍", QStringLiteral("设备已连接，停止定时扫描"));
        stopDeviceScanning();
        return;
    }
    if (m_scanInFlight) {
        m_console.stamped("🔍", QStringLiteral("上一次扫描尚未完成，跳过本次扫描"));
        return;
    }
    startDetached(scanDevicesOnly(), QStringLiteral("❌ 设备扫描失败: "));
}

QCoro::Task<void> HidTouchController::scanDevicesOnly()
{
    m_scanInFlight = true;
    try {
        const std::shared_ptr<UsbDevice> found = findTouchInterface();
        if (found) {
            m_device = found;
            co_await untilClosed(lifetime(), m_tracker.identify());
            if (m_autoConnectEnabled && !m_isConnected && !m_closed)
                connectDevice(true);
        }
    } catch (const std::exception&) {
        // The next tick tries again.
    }
    m_scanInFlight = false;
    emit notify();
}

// ---- connecting and disconnecting ----

void HidTouchController::connectDevice(bool showToast)
{
    if (m_closed || m_compositorHandlesTouch)
        return;
    if (!m_device) {
        setConnectionStatus(QStringLiteral("未找到HID设备"));
        return;
    }
    if (m_isConnected) {
        m_console.stamped("ℹ️", QStringLiteral("设备已连接，跳过连接操作"));
        return;
    }
    // Opening is synchronous, so nothing else can run between the check
    // above and the handle being recorded below.
    const std::shared_ptr<UsbDevice> device = m_device;
    try {
        m_console.stamped("🔌", QStringLiteral("开始连接HID设备: ") + device->toString());
        bool opened = false;
        try {
            // Never the OSD interface in its place: it shares the ids.
            opened = device->open(IdFallback::onlyThisInterface);
        } catch (const std::exception& e) {
            m_console.stamped("❌", QStringLiteral("打开设备异常: ") + errorText(e));
            setConnectionStatus(QStringLiteral("打开设备失败: ") + errorText(e));
            emit notify();
            return;
        }
        m_console.stamped(opened ? "✅" : "❌",
                          QStringLiteral("设备打开结果: ")
                              + (opened ? QStringLiteral("成功") : QStringLiteral("失败")));
        if (opened) {
            m_openDevice = device;
            setConnected(true);
            if (showToast)
                emit toastRequested(QStringLiteral("display_detected"), kToastDurationMs);
            try {
                m_dataSubscription = device->read(kReadSize, kPollIntervalMs, m_scheduler)
                                         .listen(ReadListener{
                                             [this](std::span<const uint8_t> block) { parseTouchData(block); },
                                             [this] { onStreamDone(); },
                                             [this](const QString& message) { onStreamError(message); },
                                         });
                setConnectionStatus(QStringLiteral("设备连接成功"));
                m_console.stamped("✅", QStringLiteral("HID设备连接成功！数据流已建立"));
                stopDeviceScanning();
            } catch (const std::exception& e) {
                m_console.stamped("❌", QStringLiteral("建立数据流失败: ") + errorText(e));
                setConnectionStatus(QStringLiteral("建立数据流失败: ") + errorText(e));
                setConnected(false);
                m_dataSubscription.cancel();
                m_openDevice.reset();
                try {
                    device->close();
                } catch (const std::exception& closeError) {
                    m_console.stamped("❌", QStringLiteral("关闭设备失败: ") + errorText(closeError));
                }
            }
        } else {
            setConnectionStatus(QStringLiteral("设备打开失败"));
            m_console.stamped("❌", QStringLiteral("设备打开失败"));
        }
    } catch (const std::exception& e) {
        setConnectionStatus(QStringLiteral("连接失败: ") + errorText(e));
        m_console.stamped("❌", QStringLiteral("连接失败: ") + errorText(e));
        setConnected(false);
    }
    emit notify();
}

void HidTouchController::disconnectDevice()
{
    m_console.stamped("🔌", QStringLiteral("开始断开HID设备连接..."));
    const std::shared_ptr<UsbDevice> device = m_openDevice ? m_openDevice : m_device;
    if (device) {
        try {
            device->close();
            m_console.stamped("🔌", QStringLiteral("HID设备已关闭"));
        } catch (const std::exception& e) {
            m_console.stamped("❌", QStringLiteral("关闭HID设备失败: ") + errorText(e));
        }
    }
    m_dataSubscription.cancel();
    m_openDevice.reset();
    // The fingers may still be down: a drag ends where it was last seen, and
    // the first touch on the next connection starts afresh.
    if (m_recognizer)
        m_recognizer->interrupt();
    m_currentTouchPoints = TouchContacts{};

    if (!m_touchLog.isEmpty()) {
        m_touchLog.clear();
        emit touchLogChanged();
    }
    setConnected(false);
    setConnectionStatus(std::nullopt);
    resetAllGestureStates();

    m_console.stamped("🔌", QStringLiteral("HID设备已断开连接"));
    m_console.stamped("🔧", QStringLiteral("自动连接开关状态: ") + onOff(m_autoConnectEnabled));
    if (m_autoConnectEnabled && !m_closed)
        startDeviceScanning();
    emit notify();
}

void HidTouchController::onStreamDone()
{
    m_console.stamped("🔌", QStringLiteral("HID设备连接已关闭（onDone）"));
    startDetached(reloadDisplay(), QStringLiteral("❌ SystemDisplayController not found or refresh failed: "));
    disconnectDevice();
}

void HidTouchController::onStreamError(const QString& message)
{
    m_console.stamped("❌", QStringLiteral("HID设备读取错误: ") + message);
    m_console.stamped("🔌", QStringLiteral("检测到设备断开，正在处理断开逻辑..."));
    disconnectDevice();
}

void HidTouchController::setAutoConnectEnabled(bool enabled)
{
    if (m_autoConnectEnabled != enabled) {
        m_autoConnectEnabled = enabled;
        emit autoConnectEnabledChanged();
    }
    m_console.stamped("🔧", QStringLiteral("自动连接开关已") + onOff(enabled));
    if (m_compositorHandlesTouch)
        return;  // there is no connection of ours to make or end
    if (!enabled) {
        stopDeviceScanning();
        if (m_isConnected) {
            m_console.stamped("🔌", QStringLiteral("自动连接已关闭，正在断开设备连接..."));
            disconnectDevice();
        } else {
            m_kernelTouchscreen.touchReleased(false, touchMonitorDisplayId());
        }
    } else if (m_isConnected) {
        m_console.stamped("ℹ️", QStringLiteral("设备已连接，无需操作"));
    } else {
        // The record found before the switch went off may be stale: the
        // monitor may have gone, and its path may now belong to another device.
        try {
            m_device = findTouchInterface();
        } catch (const std::exception& e) {
            m_device.reset();
            m_console.plain(QStringLiteral("❌ 扫描HID设备失败: ") + errorText(e));
        }
        if (m_device) {
            m_console.stamped("✨", QStringLiteral("检测到已知设备且未连接，正在尝试自动连接..."));
            connectDevice(false);
        } else {
            m_console.stamped("🔍", QStringLiteral("尚未发现设备，启动定时扫描"));
        }
        if (!m_isConnected)
            startDeviceScanning();
    }
    emit notify();
}

QCoro::Task<void> HidTouchController::reloadDisplay()
{
    co_await untilClosed(lifetime(), m_scheduler.delay(kReloadDisplayDelayMs));
    try {
        SystemDisplayRefresher* refresher = m_findSystemDisplay ? m_findSystemDisplay() : nullptr;
        if (!refresher)
            throw std::runtime_error("SystemDisplayController is not registered");
        m_console.plain(QStringLiteral("SystemDisplayController loadDisplayInfo"));
        co_await untilClosed(lifetime(), refresher->refreshDisplayInfo());
        m_console.plain(QStringLiteral("✅ 显示器信息刷新完成"));
    } catch (const std::exception& e) {
        m_console.plain(QStringLiteral("❌ SystemDisplayController not found or refresh failed: ") + errorText(e));
    }
}

// ---- reports ----

void HidTouchController::initializeGestureRecognizer()
{
    TouchGestureRecognizer::Callbacks callbacks;
    callbacks.onTap = [this](double x, double y) {
        startDetached(m_pointer.handleTap(x, y), QStringLiteral("❌ 单击手势执行失败: "));
    };
    callbacks.onDoubleTap = [this](double x, double y) {
        startDetached(m_pointer.handleDoubleTap(x, y), QStringLiteral("❌ 双击手势执行失败: "));
    };
    callbacks.onDragStart = [this](double x, double y) {
        startDetached(m_pointer.handleDragStart(x, y), QStringLiteral("❌ [实时拖拽] 鼠标按下失败: "));
    };
    callbacks.onDragUpdate = [this](double x, double y) { m_pointer.handleDragUpdate(x, y); };
    callbacks.onDragEnd = [this](double x, double y) {
        startDetached(m_pointer.handleDragEnd(x, y), QStringLiteral("❌ [实时拖拽] 鼠标抬起失败: "));
    };
    callbacks.onMove = [this](double x, double y) { m_pointer.handleMove(x, y); };
    callbacks.onLongPress = [this](double x, double y) {
        startDetached(m_pointer.handleLongPress(x, y), QStringLiteral("❌ 长按右键执行失败: "));
    };
    m_recognizer = std::make_unique<TouchGestureRecognizer>(m_scheduler, std::move(callbacks));
    m_recognizer->setSettings(m_gestureSettings);
}

void HidTouchController::setGestureSettings(const GestureSettings& settings)
{
    m_gestureSettings = settings;
    m_multiFinger.setSettings(settings);
    if (m_recognizer)
        m_recognizer->setSettings(settings);
}

void HidTouchController::parseTouchData(std::span<const uint8_t> block)
{
    const std::optional<TouchContacts> contacts = TouchReport::decode(block);
    if (!contacts)
        return;
    if (m_liveSamples)
        m_liveSamples->addReport(m_scheduler.nowMs(), *contacts);
    if (Console::enabled()) {
        for (const TouchPoint& p : *contacts)
            m_console.stamped("",
                              QStringLiteral("触摸点%1: (%2, %3)")
                                  .arg(QString::number(p.id), QString::number(p.x), QString::number(p.y)));
    }
    m_touchLog.append(TouchReport::logLine(*contacts));
    while (m_touchLog.size() > kTouchLogLines)
        m_touchLog.removeFirst();
    emit touchLogChanged();
    m_currentTouchPoints = *contacts;
    handleTouchEvents(*contacts);
}

void HidTouchController::handleTouchEvents(const TouchContacts& contacts)
{
    const int n = contacts.size();
    if (n == 0) {
        if (m_recognizer)
            m_recognizer->handleTouchEnd();
        // A pending two-finger tap is decided and its right click sent now;
        // the gesture is over at once, not when the plugin gets round to answering.
        m_multiFingerActions.perform(m_multiFinger.lift());
        clearMultiTouchLatches();
        return;
    }
    if (n == 1 && m_multiFingerGestureSeen) {
        // The fingers of a multi-finger gesture rarely lift together: the one
        // left behind is no new touch, it only moves the pointer.
        m_isMultiTouchActive = false;
        m_pointer.handleMove(contacts[0].x, contacts[0].y);
        return;
    }
    if (n == 1 && !m_isMultiTouchActive) {
        if (Console::enabled())
            m_console.stamped("🎯", QStringLiteral("单指触摸: ") + contacts[0].toString());
        if (m_recognizer)
            m_recognizer->processTouchPoint(contacts[0]);
        return;
    }
    if (n >= 2) {
        if (!m_isMultiTouchActive) {
            m_isMultiTouchActive = true;
            m_console.stamped("🎯", QStringLiteral("检测到多指触摸(%1个)，禁用单指事件处理").arg(n));
        }
        if (!m_multiFingerGestureSeen) {
            // The first finger often lands a report early: whatever it had
            // started (a pending click, a drag about to begin) is dropped.
            m_multiFingerGestureSeen = true;
            if (m_recognizer)
                m_recognizer->cancelTouch();
        }
    } else {
        m_isMultiTouchActive = false;
        handleSingleFingerTouch(contacts);
        return;
    }
    m_multiFingerActions.perform(m_multiFinger.process(contacts));
}

void HidTouchController::handleSingleFingerTouch(const TouchContacts& contacts)
{
    if (m_isMultiTouchActive) {
        m_console.stamped("🎯", QStringLiteral("多指触摸活跃中，跳过单指事件处理"));
        return;
    }
    m_console.stamped("🎯", QStringLiteral("单指触摸: ") + contacts[0].toString());
    if (m_recognizer)
        m_recognizer->processTouchPoint(contacts[0]);
}

void HidTouchController::clearMultiTouchLatches()
{
    m_isMultiTouchActive = false;
    m_multiFingerGestureSeen = false;
}

void HidTouchController::resetAllGestureStates()
{
    m_multiFinger.endGesture();
    clearMultiTouchLatches();
    const bool wasActive = m_missionControl.isActive;
    m_missionControl.reset();
    if (wasActive)
        emit gestureStateChanged();
}

}  // namespace tavrix
