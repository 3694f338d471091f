#pragma once
// Base of every long-lived controller kept in the ControllerRegistry.

#include <QObject>

namespace tavrix {

class Controller : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Controller() override = default;

    // Runs once, right after the controller is registered.
    virtual void onInit() {}
    // Runs once, when the controller is removed from the registry, before it
    // is destroyed: the place to cancel timers and subscriptions.
    virtual void onClose() {}

signals:
    // General update: screens built from this controller rebuild.
    void notify();
};

}  // namespace tavrix
