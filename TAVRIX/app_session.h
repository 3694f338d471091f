#pragma once
// The running program below the process's own concerns (single instance,
// signals, the event loop): the platform thread with its plugins, the host's
// channels, the main window and the application logic started on it. The
// program runs one; the tools and tests that need the whole interface, as a
// user sees it, run the same.

#include "TAVRIX/autostart_entry.h"
#include "TAVRIX/host_channels.h"
#include "TAVRIX/host_runtime.h"
#include "TAVRIX/main_window.h"

#include <QCoro/QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>
#include <optional>

namespace tavrix::host {

class AppSession {
public:
    explicit AppSession(AutostartEntry autostart);
    ~AppSession();

    // Shows the window and starts the application logic on it.
    void start();
    // Ends the plugins and their thread only (they switch the kernel
    // touchscreen back on and close their X connections), for a process that
    // exit() ends: the controllers, in a registry never destroyed, are left
    // as they are, since what they would call may already be gone.
    void endPlugins() { m_runtime.stop(); }

    MainWindow& window() { return *m_window; }
    HostChannels& channels() { return m_channels; }

private:
    HostRuntime m_runtime;
    HostChannels m_channels;
    std::unique_ptr<QQmlEngine> m_engine;  // outlives the window drawing with it
    std::unique_ptr<QQmlComponent> m_rootLoad;
    std::unique_ptr<MainWindow> m_window;      // made once the plugins are registered
    std::optional<QCoro::Task<void>> m_entry;  // finishes on its own
};

}  // namespace tavrix::host
