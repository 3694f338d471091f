#pragma once

#include "App/core/scheduler.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <vector>

class QQmlComponent;
class QQuickItem;
class QQuickView;

namespace tavrix {

// Builds the interface's root and puts it into the window once its first
// screen is complete: no loader and no image of it still loading, no busy
// indicator shown (the page's data are in). Each of them would otherwise be
// a frame of its own, and every frame costs a software rasteriser the whole
// window. A slow source never keeps the window empty for long: after
// `maxWaitMs` the root is shown as it is, and what is missing follows.
// Input reaching the window before (a click as soon as it maps) is held and
// given to the root once it is in, not lost on an empty window; so is a
// request to close the window, which the root's close dialog answers.
class CompleteScreenPresenter : public QObject {
    Q_OBJECT
public:
    static constexpr int64_t kMaxWaitMs = 300;

    // Owned by the view. `root` is the root's component, loading on the QML
    // loader thread or loaded (the host starts it before the window); it
    // outlives the window.
    static void present(QQuickView& view, QQmlComponent& root, Scheduler& scheduler, int64_t maxWaitMs = kMaxWaitMs);
    // The same with a component of its own for `rootUrl`.
    static void present(QQuickView& view, const QUrl& rootUrl, Scheduler& scheduler, int64_t maxWaitMs = kMaxWaitMs);

private:
    CompleteScreenPresenter(QQuickView& view, Scheduler& scheduler, int64_t maxWaitMs);
    ~CompleteScreenPresenter() override;

    void watch(QQmlComponent* root);
    void createRoot();
    Q_SLOT void scheduleCheck();
    void check();
    // Whether `item`'s tree is still loading; connects what it waits for to a new check.
    bool stillLoading(QQuickItem* item);
    void show();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void replayInput(const QEvent& event);

    QQuickView& m_view;
    Scheduler& m_scheduler;
    int64_t m_maxWaitMs;
    QQmlComponent* m_component = nullptr;
    QPointer<QQuickItem> m_root;
    TimerId m_deadline = 0;
    bool m_checkQueued = false;
    bool m_shown = false;
    bool m_closeHeld = false;
    std::vector<std::unique_ptr<QEvent>> m_heldInput;
};

}  // namespace tavrix
