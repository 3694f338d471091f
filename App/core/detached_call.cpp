#include "App/core/detached_call.h"

#include "App/utils/console.h"

#include <exception>

namespace tavrix {

namespace {

QCoro::Task<void> awaitAndReport(QCoro::Task<void> work, QString failurePrefix, LifeToken::Watch owner, bool owned)
{
    QString failure;
    try {
        co_await std::move(work);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (failure.isNull() || (owned && owner.expired()))
        co_return;
    Console::print(failurePrefix + failure);
}

}  // namespace

void startDetached(QCoro::Task<void> work, QString failurePrefix)
{
    // The task runs on by itself; dropping its handle does not stop it.
    awaitAndReport(std::move(work), std::move(failurePrefix), {}, false);
}

void startDetached(LifeToken::Watch owner, std::function<QCoro::Task<void>()> work, QString failurePrefix)
{
    if (owner.expired())
        return;
    awaitAndReport(work(), std::move(failurePrefix), std::move(owner), true);
}

}  // namespace tavrix
