#include "TAVRIX/app_session.h"

#include "App/home_bootstrap.h"
#include "App/main.h"
#include "App/plugin_registrant.h"

namespace tavrix::host {

AppSession::AppSession(AutostartEntry autostart)
    : m_channels(m_runtime.platformMessenger(), m_runtime.platformThread(), std::move(autostart))
{
    m_channels.install();
    m_runtime.registerPlugins();
    registerUiPlugins();
    m_window = std::make_unique<MainWindow>();
}

AppSession::~AppSession()
{
    // What the application logic attached to the host's messenger ends
    // before the messenger does, whether or not the event loop quit first.
    HomeBootstrap::stop();
}

void AppSession::start()
{
    m_window->show();
    m_entry.emplace(AppEntry::main({m_window.get(), &m_runtime.uiMessenger()}));
}

}  // namespace tavrix::host
