#include "TAVRIX/first_frame_report.h"

#include <QQuickView>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>

namespace tavrix::host {

namespace {

struct FirstFrame {
    std::atomic<bool> rootSet{false};     // the view holds its root item (UI thread)
    std::atomic<bool> rootSynced{false};  // a frame with it was synchronised (render thread)
    std::atomic<bool> reported{false};
};

}  // namespace

void reportFirstFrameWhenAsked(QQuickView& view)
{
    if (qEnvironmentVariableIsEmpty(kReportFirstFrameVariable))
        return;
    // A window shown before its root exists swaps empty frames first; only
    // a frame synchronised after the root was set shows the interface. Sync
    // runs while the UI thread waits, so the order of the flags is safe.
    auto state = std::make_shared<FirstFrame>();
    auto noteRoot = [state, &view] {
        if (view.rootObject())
            state->rootSet = true;
    };
    noteRoot();
    QObject::connect(&view, &QQuickView::statusChanged, &view, noteRoot);
    QObject::connect(
        &view, &QQuickWindow::afterSynchronizing, &view,
        [state] {
            if (state->rootSet)
                state->rootSynced = true;
        },
        Qt::DirectConnection);
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &view,
        [state] {
            if (!state->rootSynced || state->reported.exchange(true))
                return;
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first frame at %lld.%09ld s (monotonic)\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
            std::fflush(stdout);
        },
        Qt::DirectConnection);
}

}  // namespace tavrix::host
