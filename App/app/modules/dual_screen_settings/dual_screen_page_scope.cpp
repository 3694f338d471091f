#include "App/app/modules/dual_screen_settings/dual_screen_page_scope.h"

#include "App/core/controller_registry.h"

namespace tavrix {

DualScreenPageScope::DualScreenPageScope(QObject* parent) : DualScreenPageScope(ControllerRegistry::instance(), parent)
{
}

DualScreenPageScope::DualScreenPageScope(ControllerRegistry& registry, QObject* parent)
    : QObject(parent),
      m_registry(registry),
      m_controller(&registry.put(std::make_unique<DualScreenController>(), /*permanent=*/false))
{
}

DualScreenPageScope::~DualScreenPageScope()
{
    if (m_controller)
        m_registry.remove<DualScreenController>();
}

}  // namespace tavrix
