#pragma once
// Ties the dual screen controller to the page's life: the page creates one
// scope; the scope takes the registered controller or registers a fresh one,
// and removes it from the registry when the page goes away.

#include "App/app/modules/dual_screen_settings/dual_screen_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tavrix {

class ControllerRegistry;

class DualScreenPageScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavrix::DualScreenController* controller READ controller CONSTANT)

public:
    explicit DualScreenPageScope(QObject* parent = nullptr);
    DualScreenPageScope(ControllerRegistry& registry, QObject* parent = nullptr);
    ~DualScreenPageScope() override;

    DualScreenController* controller() const { return m_controller; }

private:
    ControllerRegistry& m_registry;
    QPointer<DualScreenController> m_controller;
};

}  // namespace tavrix
