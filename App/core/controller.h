#pragma once
// Base of every long-lived controller kept in the ControllerRegistry.
//
// Life of a controller: the registry owns it (QML only ever gets the
// registry's instance, with C++ ownership), onInit runs at registration,
// onClose at removal; then its lifetime() ends and it is released with
// deleteLater(), so a page still animating out or a signal still being
// delivered never touches freed memory. Coroutines of a controller wait
// through untilClosed(lifetime(), ...) (guarded_wait.h), which ends them
// when the lifetime ended during the wait.

#include "App/core/life_token.h"

#include <QObject>

namespace tavrix {

class Controller : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Controller() override = default;

    // Runs once, right after the controller is registered.
    virtual void onInit() { }
    // Runs once, when the controller is removed from the registry, before it
    // is destroyed: the place to cancel timers and subscriptions.
    virtual void onClose() { }

    // Alive from construction until the registry closes the controller.
    const LifeToken& lifetime() const { return m_lifetime; }
    // Called by the registry after onClose.
    void endLifetime() { m_lifetime.end(); }

signals:
    // General update: screens built from this controller rebuild.
    void notify();

private:
    LifeToken m_lifetime;
};

}  // namespace tavrix
