#pragma once
// The host's own channels with the application logic, on the platform
// thread's messenger: "launch_at_startup" (login item state, kept as an XDG
// autostart entry), "com.tavrix.desktop/language" (the menu language, a
// console line here) and "com.tavrix.desktop/dock_click" (the host asks the
// application to show its window when it is activated again).

#include "TAVRIX/autostart_entry.h"

#include "engine/method_channel.h"

#include <memory>

namespace tavrix::engine {
class PlatformThread;
}

namespace tavrix::host {

class HostChannels {
public:
    static constexpr const char* kLaunchAtStartup = "launch_at_startup";
    static constexpr const char* kLanguage = "com.tavrix.desktop/language";
    static constexpr const char* kDockClick = "com.tavrix.desktop/dock_click";

    // `messenger` is the platform side; handlers run on `thread`.
    HostChannels(engine::BinaryMessenger& messenger, engine::PlatformThread& thread, AutostartEntry autostart);
    // Takes the handlers off the platform thread before this object goes.
    ~HostChannels();
    HostChannels(const HostChannels&) = delete;
    HostChannels& operator=(const HostChannels&) = delete;

    // Installs the two handlers (on the platform thread).
    void install();
    // Sends "showWindow" on the dock-click channel, not awaited.
    void notifyShowWindow();

private:
    void handleLaunchAtStartup(const engine::MethodCall& call, engine::MethodResponder responder);
    void handleLanguage(const engine::MethodCall& call, engine::MethodResponder responder);

    engine::PlatformThread& m_thread;
    AutostartEntry m_autostart;
    engine::MethodChannel m_launchAtStartup;
    engine::MethodChannel m_language;
    engine::MethodChannel m_dockClick;
};

}  // namespace tavrix::host
