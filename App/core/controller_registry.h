#pragma once
// One controller instance per type. A registration is permanent or belongs
// to the route that was current when it was made and goes away with it.
// onInit runs at registration, onClose at removal; a removed controller's
// lifetime ends and it is released with deleteLater() (clear(), which runs
// when everything ends, deletes at once).
// Screens reach their controllers through obtain() only.

#include "App/core/controller.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

namespace tavrix {

// What a view model's controller lives for, as obtain() is told.
enum class Lifetime {
    // Registered by obtain() when absent, and kept for the whole run.
    permanent,
    // Registered by obtain() when absent (bound to the current route), and
    // removed when the ControllerRef, that is the page's view model, goes.
    page,
    // Registered by its owner with the owner's lifetime (a route's bring-up,
    // the home controller): obtain() only reads it, null until it is there.
    registeredElsewhere,
};

template <typename T>
class ControllerRef;

// The registry's change notification as a Qt signal, so that every
// ControllerRef can follow it and its connection ends with either side.
class RegistryEvents : public QObject {
    Q_OBJECT
signals:
    void changed();
};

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

    // The one way from a screen to a controller: the page's view model (a
    // small QObject the page instantiates) obtains it here, saying what its
    // life is, holds the ControllerRef and exposes get() as a property whose
    // NOTIFY `changed` emits. The registry stays the owner; a removed
    // controller reads null before its deferred deletion. Application-wide
    // hubs (toasts, dialogs, router, theme) are QML singletons instead.
    template <typename T>
    ControllerRef<T> obtain(Lifetime lifetime, std::function<void()> changed = {})
    {
        return ControllerRef<T>(*this, lifetime, std::move(changed));
    }

    // Runs `listener` after every registration and removal, before a removed
    // controller is deleted, until the connection is broken.
    QMetaObject::Connection onChanged(std::function<void()> listener)
    {
        return QObject::connect(m_events.get(), &RegistryEvents::changed, m_events.get(), std::move(listener));
    }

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
    std::unique_ptr<RegistryEvents> m_events = std::make_unique<RegistryEvents>();

    template <typename T>
    friend class ControllerRef;
};

// A view model's hold on the registry's T. get() is the registry's T while
// one is registered and null otherwise: it turns null the moment the registry
// removes the controller, before the deferred deletion, and `changed` runs
// then (and when a T is registered later). A page still animating out thus
// binds to null, never to freed memory. A page-bound T is removed with the
// ref. The registry stays the owner (C++ ownership is set for QML at
// registration, so QML's collector never deletes a controller).
template <typename T>
class ControllerRef {
public:
    ControllerRef(const ControllerRef&) = delete;
    ControllerRef& operator=(const ControllerRef&) = delete;
    ~ControllerRef()
    {
        QObject::disconnect(m_subscription);
        // Only the one this page registered or took: a later T is not its.
        if (m_lifetime == Lifetime::page && m_events && m_current && m_registry.template find<T>() == m_current)
            m_registry.template remove<T>();
    }

    T* get() const { return m_current; }
    T* operator->() const { return m_current; }

private:
    friend class ControllerRegistry;

    ControllerRef(ControllerRegistry& registry, Lifetime lifetime, std::function<void()> changed)
        : m_registry(registry), m_events(registry.m_events.get()), m_lifetime(lifetime), m_changed(std::move(changed))
    {
        static_assert(std::is_base_of_v<Controller, T>, "registry entries are Controllers");
        m_current = registry.template find<T>();
        if (!m_current && lifetime != Lifetime::registeredElsewhere) {
            if constexpr (std::is_default_constructible_v<T>)
                m_current = &registry.put(std::make_unique<T>(), lifetime == Lifetime::permanent);
            else
                throw std::logic_error("this controller is registered by its owner, not by a page");
        }
        m_subscription = registry.onChanged([this] { follow(); });
    }

    void follow()
    {
        T* now = m_registry.template find<T>();
        if (now == m_current)
            return;
        m_current = now;
        if (m_changed)
            m_changed();
    }

    ControllerRegistry& m_registry;
    QPointer<RegistryEvents> m_events;  // null once the registry is gone
    Lifetime m_lifetime;
    std::function<void()> m_changed;
    T* m_current = nullptr;
    QMetaObject::Connection m_subscription;
};

}  // namespace tavrix
