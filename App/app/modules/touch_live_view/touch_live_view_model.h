#pragma once
// The live touch view: the contacts as they arrive, drawn on a picture of the
// monitor's panel in its current rotation, the report rate, and each gesture
// with the action it caused; a copy of the last seconds for a bug report.
//
// Watching costs the touch path one copy per report into a ring allocated
// when the view opens; the view samples that ring on its own ~30 Hz timer
// (never a notification per report, never a wait on the touch path). Closed,
// nothing of it is attached. Under Wayland the touch service does not read
// the monitor, so the view opens the touch interface itself while shown,
// only to draw (TouchInterfaceWatch).

#include "App/app/modules/touch_live_view/live_contact_list_model.h"
#include "App/app/modules/touch_live_view/live_contact_tracker.h"
#include "App/core/scheduler.h"
#include "App/touch/touch_sample_ring.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tavrix {

class HidTouchController;
class TouchInterfaceWatch;

class TouchLiveViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY openChanged)
    Q_PROPERTY(tavrix::LiveContactListModel* contacts READ contacts CONSTANT)
    Q_PROPERTY(int reportRate READ reportRate NOTIFY sampled)
    Q_PROPERTY(QString reportRateText READ reportRateText NOTIFY sampled)
    Q_PROPERTY(int rotation READ rotation NOTIFY sampled)
    Q_PROPERTY(QString rotationText READ rotationText NOTIFY sampled)
    // Width over height of the panel picture.
    Q_PROPERTY(double panelAspect READ panelAspect NOTIFY sampled)
    // The stand's tab, in fractions of the picture.
    Q_PROPERTY(QRectF stand READ stand NOTIFY sampled)
    Q_PROPERTY(QString statusText READ statusText NOTIFY sampled)
    // Newest first.
    Q_PROPERTY(QStringList gestureLines READ gestureLines NOTIFY sampled)
    Q_PROPERTY(bool hasGestures READ hasGestures NOTIFY sampled)
    Q_PROPERTY(QString gesturePlaceholder READ gesturePlaceholder NOTIFY sampled)

public:
    static constexpr int64_t kSampleIntervalMs = 33;
    static constexpr int64_t kCopySpanMs = 5000;
    static constexpr int kGestureLines = 8;
    // Under Wayland, how often a shown view tries the touch interface again.
    static constexpr int64_t kReopenIntervalMs = 3000;

    // The registry's touch service (none: the view shows that it is missing).
    explicit TouchLiveViewModel(QObject* parent = nullptr);
    TouchLiveViewModel(HidTouchController* touch, Scheduler& scheduler, QObject* parent = nullptr);
    ~TouchLiveViewModel() override;

    bool isOpen() const { return m_samples != nullptr; }
    Q_INVOKABLE void open();
    Q_INVOKABLE void close();

    // A gesture recognised by the touch service and the action it caused
    // (the touch service's gesture hook); kept while the view is open.
    void recordGesture(const QString& gesture, const QString& action);

    // The last kCopySpanMs of reports and decisions (TouchTraceText).
    Q_INVOKABLE QString recentTrace() const;
    // The same, onto the clipboard, with a toast saying so.
    Q_INVOKABLE void copyRecent();

    LiveContactListModel* contacts() { return &m_contacts; }
    int reportRate() const { return m_reportRate; }
    QString reportRateText() const;
    int rotation() const { return int(m_rotation); }
    QString rotationText() const;
    double panelAspect() const { return m_panelAspect; }
    QRectF stand() const;
    QString statusText() const;
    const QStringList& gestureLines() const { return m_gestureLines; }
    bool hasGestures() const { return !m_gestureLines.isEmpty(); }
    QString gesturePlaceholder() const;
    // Null while closed.
    const TouchSampleRing* samples() const { return m_samples.get(); }

signals:
    void openChanged();
    void sampled();

private:
    void detach();
    void sample();
    void readDisplay();
    void monitorLost();
    void watchInterface();
    void keepTryingInterface();
    bool compositorHandlesTouch() const;

    QPointer<HidTouchController> m_touch;
    Scheduler& m_scheduler;
    std::unique_ptr<TouchSampleRing> m_samples;
    std::unique_ptr<TouchInterfaceWatch> m_watch;
    LiveContactTracker m_tracker;
    LiveContactListModel m_contacts;
    Timer m_sampleTimer;
    Timer m_reopenTimer;
    // What the view follows of the touch service while open.
    QList<QMetaObject::Connection> m_touchWatches;
    uint64_t m_nextDecision = 0;
    int m_reportRate = 0;
    int64_t m_rotation = 0;
    double m_panelAspect = 0.0;
    QStringList m_gestureLines;
};

}  // namespace tavrix
