#pragma once
// Starts work that nobody waits for (a pointer move, a whole report's
// dispatch). An error it raises is printed with the given prefix instead of
// vanishing with the task.

#include <QCoro/QCoroTask>
#include <QString>

namespace tavrix {

void startDetached(QCoro::Task<void> work, QString failurePrefix);

}  // namespace tavrix
