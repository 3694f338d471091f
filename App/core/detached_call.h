#pragma once
// Starts work that nobody waits for (a pointer move, a whole report's
// dispatch). An error it raises is printed with the given prefix instead of
// vanishing with the task. Work that ends because its owner closed during a
// wait (OwnerClosed, see guarded_wait.h) ends silently.
//
// With an owner's LifeToken watch: work for an owner that has already ended
// is not started, and an error raised after the owner ended is dropped (the
// owner it concerned is gone; its close already reported what matters).

#include "App/core/life_token.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace tavrix {

void startDetached(QCoro::Task<void> work, QString failurePrefix);

void startDetached(LifeToken::Watch owner, std::function<QCoro::Task<void>()> work, QString failurePrefix);

// As above, with the owner's own handling of a failure instead of the print
// (it runs only while the owner lives).
void startDetached(LifeToken::Watch owner, std::function<QCoro::Task<void>()> work,
                   std::function<void(const QString& failure)> onFailure);

}  // namespace tavrix
