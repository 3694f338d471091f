#pragma once
// The host's engine side: the platform thread, the two messengers between it
// and the UI thread, and the registry through which native plugins attach.

#include "engine/platform_thread.h"
#include "engine/plugin_registrar.h"

#include <QObject>

#include <memory>

namespace tavrix::host {

class HostRuntime {
public:
    HostRuntime();
    ~HostRuntime();

    // Registers the native plugins on the platform thread, in their fixed order.
    void registerPlugins();
    // Destroys the plugins on their thread and stops it; later calls do nothing.
    // The messengers stay, answering nothing.
    void stop();

    engine::BinaryMessenger& uiMessenger();
    // The platform side, for the host's own channels (used on the platform thread).
    engine::BinaryMessenger& platformMessenger();
    engine::PlatformThread& platformThread() { return m_platformThread; }

private:
    QObject m_uiContext;
    engine::PlatformThread m_platformThread;
    std::unique_ptr<engine::ThreadedMessengerPair> m_messengers;
    std::unique_ptr<engine::PluginRegistry> m_registry;  // lives on the platform thread
    bool m_stopped = false;
};

}  // namespace tavrix::host
