#pragma once
// The system display controller's refresh, as the touch service reaches it
// after the monitor was unplugged. The service asks a lookup for it each
// time, so it finds whichever controller is registered at that moment.

#include <QCoro/QCoroTask>

#include <functional>

namespace tavrix {

class SystemDisplayRefresher {
public:
    virtual ~SystemDisplayRefresher() = default;
    virtual QCoro::Task<void> refreshDisplayInfo() = 0;
};

// nullptr when no system display controller is registered.
using SystemDisplayLookup = std::function<SystemDisplayRefresher*()>;

}  // namespace tavrix
