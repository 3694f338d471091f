#pragma once
// One controller instance per type. A registration is permanent or belongs
// to the route that was current when it was made and goes away with it.
// onInit runs at registration, onClose at removal; a removed controller's
// lifetime ends and it is released with deleteLater() (clear(), which runs
// when everything ends, deletes at once).

#include "App/core/controller.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

namespace tavrix {

class ControllerRegistry {
public:
    ControllerRegistry() = default;
    ~ControllerRegistry();
    ControllerRegistry(const ControllerRegistry&) = delete;
    ControllerRegistry& operator=(const ControllerRegistry&) = delete;

    // The registry the application uses.
    static ControllerRegistry& instance();

    // The route shown now; later non-permanent registrations belong to it.
    void setCurrentRoute(const QString& route) { m_currentRoute = route; }
    const QString& currentRoute() const { return m_currentRoute; }

    // Registers the controller and runs its onInit. If a T is registered
    // already, that one is kept and returned, and the new one is discarded
    // without being initialised.
    template <typename T>
    T& put(std::unique_ptr<T> controller, bool permanent = false)
    {
        static_assert(std::is_base_of_v<Controller, T>, "registry entries are Controllers");
        if (!controller)
            throw std::invalid_argument("ControllerRegistry::put needs a controller");
        if (T* existing = find<T>())
            return *existing;
        T& added = *controller;
        add(typeid(T), std::move(controller), permanent);
        return added;
    }

    // nullptr when no T is registered.
    template <typename T>
    T* find() const
    {
        return static_cast<T*>(lookup(typeid(T)));
    }

    template <typename T>
    bool isRegistered() const
    {
        return lookup(typeid(T)) != nullptr;
    }

    // Runs onClose, ends the T's lifetime and releases it; false when none
    // was registered.
    template <typename T>
    bool remove()
    {
        return removeType(typeid(T));
    }

    // Removes, newest first, the non-permanent controllers registered while
    // `route` was current.
    void removeRouteBound(const QString& route);
    // Removes and deletes everything at once, newest first.
    void clear();

    // Called after every registration and removal (for the QML side, whose
    // bindings then drop a removed controller before it is deleted).
    void setChangeListener(std::function<void()> listener) { m_changed = std::move(listener); }

private:
    struct Entry {
        std::type_index type;
        std::unique_ptr<Controller> controller;
        bool permanent;
        QString route;
    };

    void add(std::type_index type, std::unique_ptr<Controller> controller, bool permanent);
    Controller* lookup(std::type_index type) const;
    bool removeType(std::type_index type);
    // Takes the newest entry that matches out of the registry, closes and destroys it.
    enum class Release { deferred, now };
    template <typename Match>
    bool closeNewest(Match match, Release release);
    void changed() const;

    std::vector<Entry> m_entries;  // in registration order
    QString m_currentRoute;
    std::function<void()> m_changed;
};

}  // namespace tavrix
