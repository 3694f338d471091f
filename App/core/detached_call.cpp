#include "App/core/detached_call.h"

#include "App/utils/console.h"

#include <exception>

namespace tavrix {

namespace {

QCoro::Task<void> awaitAndReport(QCoro::Task<void> work, QString failurePrefix)
{
    try {
        co_await std::move(work);
    } catch (const std::exception& e) {
        Console::print(failurePrefix + QString::fromUtf8(e.what()));
    } catch (...) {
        Console::print(failurePrefix + QStringLiteral("unknown error"));
    }
}

}  // namespace

void startDetached(QCoro::Task<void> work, QString failurePrefix)
{
    // The task runs on by itself; dropping its handle does not stop it.
    awaitAndReport(std::move(work), std::move(failurePrefix));
}

}  // namespace tavrix
