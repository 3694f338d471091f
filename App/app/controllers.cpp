#include "App/app/controllers.h"

#include "App/core/controller_registry.h"
#include "App/home_controller.h"

#include <QJSEngine>

namespace tavrix {

namespace {

template <typename T>
T* handedToQml(T* controller)
{
    if (controller)
        QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

}  // namespace

Controllers::Controllers(ControllerRegistry& registry, QObject* parent) : QObject(parent), m_registry(registry)
{
    m_registry.setChangeListener([this] { emit changed(); });
}

Controllers::~Controllers()
{
    m_registry.setChangeListener({});
}

Controllers& Controllers::instance()
{
    static Controllers* controllers = new Controllers(ControllerRegistry::instance());  // lives as long as the process
    return *controllers;
}

Controllers* Controllers::create(QQmlEngine*, QJSEngine*)
{
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

HomeController* Controllers::home() const
{
    return handedToQml(m_registry.find<HomeController>());
}

SettingsController* Controllers::settings() const
{
    return handedToQml(m_registry.find<SettingsController>());
}

FeedBackController* Controllers::feedback() const
{
    return handedToQml(m_registry.find<FeedBackController>());
}

}  // namespace tavrix
