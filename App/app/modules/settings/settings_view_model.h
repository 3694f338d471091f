#pragma once
// The settings page's view model: the controller is the home route's (the
// home controller registers it), so the page only reads it.

#include "App/app/modules/settings/settings_controller.h"
#include "App/core/controller_registry.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tavrix {

class SettingsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavrix::SettingsController* controller READ controller NOTIFY controllerChanged)

public:
    explicit SettingsViewModel(QObject* parent = nullptr)
        : QObject(parent),
          m_controller(ControllerRegistry::instance().obtain<SettingsController>(Lifetime::registeredElsewhere,
                                                                                 [this] { emit controllerChanged(); }))
    {
    }

    SettingsController* controller() const { return m_controller.get(); }

signals:
    void controllerChanged();

private:
    ControllerRef<SettingsController> m_controller;
};

}  // namespace tavrix
