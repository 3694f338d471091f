#include "App/app/modules/touch_live_view/touch_live_view_model.h"

#include "App/app/modules/touch_live_view/touch_interface_watch.h"
#include "App/app/modules/touch_live_view/touch_panel_picture.h"
#include "App/app/modules/touch_live_view/touch_trace_text.h"
#include "App/app/services/hid_touch_controller.h"
#include "App/core/controller_registry.h"
#include "App/shell/toast_hub.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <tuple>
#include <utility>

namespace tavrix {

TouchLiveViewModel::TouchLiveViewModel(QObject* parent)
    : TouchLiveViewModel(ControllerRegistry::instance().obtain<HidTouchController>(Lifetime::registeredElsewhere).get(),
                         Scheduler::instance(), parent)
{
}

TouchLiveViewModel::TouchLiveViewModel(HidTouchController* touch, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_touch(touch), m_scheduler(scheduler)
{
    readDisplay();
}

TouchLiveViewModel::~TouchLiveViewModel()
{
    detach();
}

// ---- opening and closing ----

void TouchLiveViewModel::open()
{
    if (m_samples)
        return;
    m_samples = std::make_unique<TouchSampleRing>();
    m_tracker.clear(m_samples->reports());
    m_nextDecision = 0;
    m_gestureLines.clear();
    if (compositorHandlesTouch()) {
        watchInterface();
    } else if (m_touch) {
        m_touch->setLiveSamples(m_samples.get());
        m_touchWatches << connect(m_touch, &HidTouchController::isConnectedChanged, this, [this] {
            if (m_touch && !m_touch->isConnected())
                monitorLost();
            emit sampled();
        });
        m_touchWatches << connect(m_touch, &HidTouchController::gestureRecognized, this,
                                  &TouchLiveViewModel::recordGesture);
    }
    m_sampleTimer = Timer(m_scheduler, m_scheduler.periodic(kSampleIntervalMs, [this] { sample(); }));
    emit openChanged();
    sample();
}

void TouchLiveViewModel::close()
{
    if (!m_samples)
        return;
    detach();
    m_contacts.replace({});
    m_gestureLines.clear();
    m_reportRate = 0;
    emit openChanged();
    emit sampled();
}

void TouchLiveViewModel::detach()
{
    m_sampleTimer.cancel();
    m_reopenTimer.cancel();
    for (const QMetaObject::Connection& watch : std::exchange(m_touchWatches, {}))
        disconnect(watch);
    if (m_touch && m_samples && m_touch->liveSamples() == m_samples.get())
        m_touch->setLiveSamples(nullptr);
    m_watch.reset();
    m_samples.reset();
}

bool TouchLiveViewModel::compositorHandlesTouch() const
{
    return m_touch && m_touch->compositorHandlesTouch();
}

void TouchLiveViewModel::watchInterface()
{
    if (!m_watch) {
        m_watch = std::make_unique<TouchInterfaceWatch>(m_scheduler, *m_samples, [this] {
            monitorLost();
            keepTryingInterface();
            emit sampled();
        });
    }
    if (m_watch->open())
        m_reopenTimer.cancel();
    else
        keepTryingInterface();
    emit sampled();
}

void TouchLiveViewModel::keepTryingInterface()
{
    if (!m_reopenTimer.isActive())
        m_reopenTimer = Timer(m_scheduler, m_scheduler.periodic(kReopenIntervalMs, [this] { watchInterface(); }));
}

void TouchLiveViewModel::monitorLost()
{
    if (!m_samples)
        return;
    m_samples->addMonitorLost(m_scheduler.nowMs());
    m_tracker.clear(m_samples->reports());
    m_contacts.replace({});
}

// ---- samples ----

void TouchLiveViewModel::recordGesture(const QString& gesture, const QString& action)
{
    if (m_samples)
        m_samples->addGesture(m_scheduler.nowMs(), gesture, action);
}

void TouchLiveViewModel::readDisplay()
{
    const DisplayInfo* target = nullptr;
    if (m_touch && m_touch->displayTracker().targetDisplay())
        target = &*m_touch->displayTracker().targetDisplay();
    m_rotation = target ? target->rotation : 0;
    m_panelAspect = TouchPanelPicture::aspect(m_touch ? m_touch->targetWidth() : 0.0,
                                              m_touch ? m_touch->targetHeight() : 0.0, m_rotation);
}

void TouchLiveViewModel::sample()
{
    if (!m_samples)
        return;
    const int64_t now = m_scheduler.nowMs();
    const auto before = std::tuple(m_reportRate, m_rotation, m_panelAspect);
    readDisplay();
    m_tracker.follow(m_samples->reports(), now);
    std::vector<LiveContactListModel::Row> rows;
    for (const DrawnContact& c : m_tracker.drawn(now)) {
        const QPointF at = TouchPanelPicture::position(c.x, c.y, m_rotation);
        rows.push_back({c.id, at.x(), at.y(), TouchPanelPicture::contactColour(c.id), c.opacity, c.down});
    }
    m_contacts.replace(std::move(rows));
    m_reportRate = m_samples->reportRate(now);

    bool newGestures = false;
    const auto& decisions = m_samples->decisions();
    for (uint64_t s = std::max(m_nextDecision, decisions.begin()); s < decisions.end(); ++s) {
        const TouchDecision& d = decisions.at(s);
        if (d.kind != TouchDecision::Kind::gesture)
            continue;
        m_gestureLines.prepend(d.action.isEmpty() ? d.gesture : d.gesture + QStringLiteral(" → ") + d.action);
        newGestures = true;
    }
    m_nextDecision = decisions.end();
    while (m_gestureLines.size() > kGestureLines)
        m_gestureLines.removeLast();

    if (newGestures || before != std::tuple(m_reportRate, m_rotation, m_panelAspect))
        emit sampled();
}

// ---- the copy ----

QString TouchLiveViewModel::recentTrace() const
{
    if (!m_samples)
        return {};
    TouchTraceText::Context context;
    context.nowMs = m_scheduler.nowMs();
    context.wallNow = m_scheduler.wallClock();
    context.spanMs = kCopySpanMs;
    context.rotation = m_rotation;
    context.reportRate = m_samples->reportRate(context.nowMs);
    return TouchTraceText::format(*m_samples, context);
}

void TouchLiveViewModel::copyRecent()
{
    if (!m_samples)
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(recentTrace());
        ToastHub::instance().success(qtTrId("touch_live_copied"));
    }
}

// ---- texts ----

QString TouchLiveViewModel::reportRateText() const
{
    return qtTrId("touch_live_rate_value").arg(m_reportRate);
}

QString TouchLiveViewModel::rotationText() const
{
    return qtTrId("touch_live_rotation_value").arg(m_rotation);
}

QRectF TouchLiveViewModel::stand() const
{
    return TouchPanelPicture::stand(m_rotation);
}

QString TouchLiveViewModel::statusText() const
{
    if (!m_touch)
        return qtTrId("touch_live_no_service");
    if (compositorHandlesTouch())
        return qtTrId(m_watch && m_watch->isOpen() ? "touch_live_watch_only" : "touch_live_cannot_read");
    return qtTrId(m_touch->isConnected() ? "touch_live_hint" : "touch_live_not_connected");
}

QString TouchLiveViewModel::gesturePlaceholder() const
{
    return qtTrId(compositorHandlesTouch() ? "touch_live_gestures_desktop" : "touch_live_no_gestures");
}

}  // namespace tavrix
