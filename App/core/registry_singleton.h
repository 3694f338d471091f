#pragma once
// How QML reaches a permanent controller: a small foreign declaration
// (QML_FOREIGN + QML_SINGLETON, see display_settings_qml.h) whose static
// create() returns registrySingleton<T>(), the registry's own instance
// (registered, permanent, when none is yet), with C++ ownership so QML's
// garbage collector never deletes it. There is never a second copy. (A type
// that QML could construct itself would be constructed instead: the
// declaration is kept apart from the class for that reason.)

#include "App/core/controller_registry.h"

#include <QJSEngine>

#include <memory>

namespace tavrix {

template <typename T>
T* registrySingleton(ControllerRegistry& registry = ControllerRegistry::instance())
{
    T* controller = registry.find<T>();
    if (!controller)
        controller = &registry.put(std::make_unique<T>(), /*permanent=*/true);
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    return controller;
}

}  // namespace tavrix
