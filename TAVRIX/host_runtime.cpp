#include "TAVRIX/host_runtime.h"

#include "input_relay/input_relay_plugin.h"
#include "input_relay/platform/platform.h"

#include <QTextStream>

#include <exception>

namespace tavrix::host {

HostRuntime::HostRuntime()
{
    m_platformThread.start();
    m_messengers = std::make_unique<engine::ThreadedMessengerPair>(&m_uiContext, m_platformThread.context());
}

HostRuntime::~HostRuntime()
{
    // Plugins die on the thread they live on, before that thread stops.
    m_platformThread.runBlocking([this] { m_registry.reset(); });
    m_platformThread.stop();
}

engine::BinaryMessenger& HostRuntime::uiMessenger()
{
    return m_messengers->uiMessenger();
}

void HostRuntime::registerPlugins()
{
    m_platformThread.runBlocking([this] {
        m_registry = std::make_unique<engine::PluginRegistry>(m_messengers->platformMessenger());
        // A plugin that fails to register must not keep the others out.
        try {
            input_relay::InputRelayPlugin::registerWith(m_registry->registrarForPlugin("InputRelayPlugin"),
                                                        platform::createPlatform());
        } catch (const std::exception& e) {
            QTextStream(stdout) << "`InputRelayPlugin` threw an error: " << e.what()
                                << ". The app may not function as expected until you remove this plugin"
                                   " from the build's plugin list.\n";
        }
    });
}

}  // namespace tavrix::host
