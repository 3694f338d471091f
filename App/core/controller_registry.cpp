#include "App/core/controller_registry.h"

#include <QCoreApplication>
#include <QJSEngine>

#include <algorithm>

namespace tavrix {

ControllerRegistry::~ControllerRegistry()
{
    clear();
}

ControllerRegistry& ControllerRegistry::instance()
{
    // Never destroyed: closing a controller calls into the plugins and the
    // host's messenger, which static destruction at exit may already have
    // taken apart. The host closes them (clear()) while everything lives.
    static auto* registry = new ControllerRegistry;
    return *registry;
}

void ControllerRegistry::add(std::type_index type, std::unique_ptr<Controller> controller, bool permanent)
{
    Controller* added = controller.get();
    // The registry owns it: a QML engine it is handed to never collects it.
    QJSEngine::setObjectOwnership(added, QJSEngine::CppOwnership);
    m_entries.push_back(Entry{type, std::move(controller), permanent, m_currentRoute});
    // Registered before onInit runs, so onInit can already find it (and can
    // register further controllers).
    added->onInit();
    changed();
}

void ControllerRegistry::changed() const
{
    emit m_events->changed();
}

Controller* ControllerRegistry::lookup(std::type_index type) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.type == type; });
    return it == m_entries.end() ? nullptr : it->controller.get();
}

template <typename Match>
bool ControllerRegistry::closeNewest(Match match, Release release)
{
    const auto it = std::find_if(m_entries.rbegin(), m_entries.rend(), match);
    if (it == m_entries.rend())
        return false;
    // Out of the registry first: onClose may itself register or remove others.
    std::unique_ptr<Controller> controller = std::move(it->controller);
    m_entries.erase(std::next(it).base());
    controller->onClose();
    controller->endLifetime();
    changed();
    // A deferred deletion needs an event loop to come; without an
    // application object there is none.
    if (release == Release::deferred && QCoreApplication::instance())
        controller.release()->deleteLater();
    return true;
}

bool ControllerRegistry::removeType(std::type_index type)
{
    return closeNewest([&](const Entry& e) { return e.type == type; }, Release::deferred);
}

void ControllerRegistry::removeRouteBound(const QString& route)
{
    while (closeNewest([&](const Entry& e) { return !e.permanent && e.route == route; }, Release::deferred)) { }
}

void ControllerRegistry::clear()
{
    while (closeNewest([](const Entry&) { return true; }, Release::now)) { }
}

}  // namespace tavrix
