#pragma once
// The dual screen page's view model: the controller belongs to the page, so
// each visit starts from mirror and auto.

#include "App/app/modules/dual_screen_settings/dual_screen_controller.h"
#include "App/core/controller_registry.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tavrix {

class DualScreenViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavrix::DualScreenController* controller READ controller NOTIFY controllerChanged)

public:
    explicit DualScreenViewModel(QObject* parent = nullptr)
        : DualScreenViewModel(ControllerRegistry::instance(), parent)
    {
    }
    DualScreenViewModel(ControllerRegistry& registry, QObject* parent = nullptr)
        : QObject(parent),
          m_controller(registry.obtain<DualScreenController>(Lifetime::page, [this] { emit controllerChanged(); }))
    {
    }

    DualScreenController* controller() const { return m_controller.get(); }

signals:
    void controllerChanged();

private:
    ControllerRef<DualScreenController> m_controller;
};

}  // namespace tavrix
