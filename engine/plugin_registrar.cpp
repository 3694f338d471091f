#include "engine/plugin_registrar.h"

namespace tavrix::engine {

PluginRegistrar& PluginRegistry::registrarForPlugin(const std::string& key)
{
    std::unique_ptr<PluginRegistrar>& registrar = m_registrars[key];
    if (!registrar)
        registrar = std::make_unique<PluginRegistrar>(m_messenger);
    return *registrar;
}

}  // namespace tavrix::engine
