#pragma once
// The home page's view model: the controller is the home route's (its
// bring-up registers it), so the page only reads it.

#include "App/core/controller_registry.h"
#include "App/home_controller.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tavrix {

class HomeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavrix::HomeController* controller READ controller NOTIFY controllerChanged)

public:
    explicit HomeViewModel(QObject* parent = nullptr)
        : QObject(parent),
          m_controller(ControllerRegistry::instance().obtain<HomeController>(Lifetime::registeredElsewhere,
                                                                             [this] { emit controllerChanged(); }))
    {
    }

    HomeController* controller() const { return m_controller.get(); }

signals:
    void controllerChanged();

private:
    ControllerRef<HomeController> m_controller;
};

}  // namespace tavrix
