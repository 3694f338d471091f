#include "App/core/detached_call.h"

#include "App/core/console.h"
#include "App/core/guarded_wait.h"

#include <exception>

namespace tavrix {

namespace {

QCoro::Task<void> awaitAndReport(QCoro::Task<void> work, LifeToken::Watch owner, bool owned,
                                 std::function<void(const QString&)> onFailure)
{
    QString failure;
    try {
        co_await std::move(work);
    } catch (const OwnerClosed&) {
        co_return;  // its owner is gone, and with it whoever cared
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (failure.isNull() || (owned && owner.expired()))
        co_return;
    onFailure(failure);
}

std::function<void(const QString&)> printWith(QString failurePrefix)
{
    return [prefix = std::move(failurePrefix)](const QString& failure) { Console::print(prefix + failure); };
}

}  // namespace

void startDetached(QCoro::Task<void> work, QString failurePrefix)
{
    // The task runs on by itself; dropping its handle does not stop it.
    awaitAndReport(std::move(work), {}, false, printWith(std::move(failurePrefix)));
}

void startDetached(LifeToken::Watch owner, std::function<QCoro::Task<void>()> work, QString failurePrefix)
{
    startDetached(std::move(owner), std::move(work), printWith(std::move(failurePrefix)));
}

void startDetached(LifeToken::Watch owner, std::function<QCoro::Task<void>()> work,
                   std::function<void(const QString& failure)> onFailure)
{
    if (owner.expired())
        return;
    awaitAndReport(work(), std::move(owner), true, std::move(onFailure));
}

}  // namespace tavrix
