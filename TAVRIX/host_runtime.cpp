#include "TAVRIX/host_runtime.h"

#include "App/plugin_registrant.h"
#include "input_relay/input_relay_plugin.h"
#include "input_relay/platform/platform.h"

namespace tavrix::host {

HostRuntime::HostRuntime()
{
    m_platformThread.start();
    m_messengers = std::make_unique<engine::ThreadedMessengerPair>(&m_uiContext, m_platformThread);
}

HostRuntime::~HostRuntime()
{
    stop();
}

void HostRuntime::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    // Plugins die on the thread they live on, before that thread stops.
    m_platformThread.runBlocking([this] { m_registry.reset(); });
    m_platformThread.stop();
}

engine::BinaryMessenger& HostRuntime::uiMessenger()
{
    return m_messengers->uiMessenger();
}

engine::BinaryMessenger& HostRuntime::platformMessenger()
{
    return m_messengers->platformMessenger();
}

void HostRuntime::registerPlugins()
{
    m_platformThread.runBlocking([this] {
        m_registry = std::make_unique<engine::PluginRegistry>(m_messengers->platformMessenger());
        registerPluginGuarded("InputRelayPlugin", [this] {
            input_relay::InputRelayPlugin::registerWith(m_registry->registrarForPlugin("InputRelayPlugin"),
                                                        platform::createPlatform());
        });
    });
}

}  // namespace tavrix::host
