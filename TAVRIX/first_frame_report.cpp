#include "TAVRIX/first_frame_report.h"

#include <QQuickItem>
#include <QQuickView>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>

namespace tavrix::host {

namespace {

struct FrameReport {
    std::atomic<bool> rootSet{false};     // the view holds its root item (UI thread)
    std::atomic<bool> rootSynced{false};  // a frame with it was synchronised (render thread)
    std::atomic<bool> firstReported{false};
    std::atomic<int> pendingNow{0};     // still loading, as of the last animation step (UI thread)
    std::atomic<int> pendingSynced{0};  // as of the frame last synchronised
};

// Loaders and images (Loader.Loading and Image.Loading are both 2) of the
// tree still loading.
int stillLoading(const QQuickItem* item)
{
    constexpr int kLoading = 2;
    int count = 0;
    if (item->inherits("QQuickLoader") || item->inherits("QQuickImageBase"))
        count += item->property("status").toInt() == kLoading ? 1 : 0;
    for (const QQuickItem* child : item->childItems())
        count += stillLoading(child);
    return count;
}

timespec monotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

}  // namespace

void reportFirstFrameWhenAsked(QQuickView& view)
{
    if (qEnvironmentVariableIsEmpty(kReportFirstFrameVariable))
        return;
    // A window shown before its root exists swaps empty frames first; only
    // a frame synchronised after the root was set shows the interface. Sync
    // runs while the UI thread waits, so reading what the UI thread wrote
    // before it is safe.
    auto state = std::make_shared<FrameReport>();
    auto noteRoot = [state, &view] {
        if (view.rootObject())
            state->rootSet = true;
    };
    noteRoot();
    QObject::connect(&view, &QQuickView::statusChanged, &view, noteRoot);
    QObject::connect(&view, &QQuickWindow::afterAnimating, &view,
                     [state, &view] { state->pendingNow = stillLoading(view.contentItem()); });
    QObject::connect(
        &view, &QQuickWindow::afterSynchronizing, &view,
        [state] {
            if (!state->rootSet)
                return;
            state->rootSynced = true;
            state->pendingSynced = state->pendingNow.load();
        },
        Qt::DirectConnection);
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [state] {
            if (!state->rootSynced)
                return;
            const timespec now = monotonicNow();
            const auto seconds = static_cast<long long>(now.tv_sec);
            if (!state->firstReported.exchange(true))
                std::printf("first frame at %lld.%09ld s (monotonic)\n", seconds, now.tv_nsec);
            std::printf("frame at %lld.%09ld s, pending %d\n", seconds, now.tv_nsec, state->pendingSynced.load());
            std::fflush(stdout);
        },
        Qt::DirectConnection);
}

}  // namespace tavrix::host
