#include "TAVRIX/app_session.h"

#include "App/home_bootstrap.h"
#include "App/main.h"
#include "App/plugin_registrant.h"
#include "App/ui_engine.h"

namespace tavrix::host {

AppSession::AppSession(AutostartEntry autostart)
    : m_channels(m_runtime.platformMessenger(), m_runtime.platformThread(), std::move(autostart))
{
    m_channels.install();
    m_runtime.registerPlugins();
    registerUiPlugins();
    m_engine = std::make_unique<QQmlEngine>();
    UiEngine::prepare(*m_engine);
    // The window first: it brings up the graphics stack on this thread, and
    // the QML loader thread's plugins loading at the same time only slowed
    // both (each waits for the other's libraries to be linked). The root's
    // files and imports then load on the loader thread while this thread
    // starts the application logic, which builds the root once they are in.
    m_window = std::make_unique<MainWindow>(m_engine.get());
    m_rootLoad = std::make_unique<QQmlComponent>(m_engine.get(), UiEngine::rootUrl(), QQmlComponent::Asynchronous);
}

AppSession::~AppSession()
{
    // What the application logic attached to the host's messenger ends
    // before the messenger does, whether or not the event loop quit first;
    // the plugins end after the host's channels, with the runtime.
    HomeBootstrap::stop();
}

void AppSession::start()
{
    m_window->show();
    m_entry.emplace(AppEntry::main({m_window.get(), &m_runtime.uiMessenger()}));
}

}  // namespace tavrix::host
