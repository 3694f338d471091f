#pragma once
// Drives a coroutine that waits on real child processes (Qt events) and on
// virtual-time delays: Qt events are processed and due timers run until the
// task ends or a timer is waiting for the clock to move.

#include "App/core/scheduler.h"
#include "tests/support/virtual_scheduler.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tavrix::test {

template <typename T>
QCoro::Task<void> storeResult(QCoro::Task<T> task, std::optional<T>* out)
{
    *out = co_await std::move(task);
}

inline QCoro::Task<void> markDone(QCoro::Task<void> task, bool* done)
{
    co_await std::move(task);
    *done = true;
}

// Processes events and runs due virtual timers until `stop` holds; fails the
// test when that takes longer than 20 s of real time (a hung child).
inline void pumpUntil(VirtualScheduler& clock, const std::function<bool()>& stop)
{
    QElapsedTimer guard;
    guard.start();
    while (!stop()) {
        clock.runDue();
        if (stop())
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (guard.elapsed() > 20000) {
            ADD_FAILURE() << "the task did not come to a rest";
            return;
        }
    }
}

}  // namespace tavrix::test
