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
    // The root's files and imports load on the QML loader thread while this
    // thread brings up the window and its graphics stack; the application
    // puts the root this component makes into the window.
    m_rootLoad = std::make_unique<QQmlComponent>(m_engine.get(), UiEngine::rootUrl(), QQmlComponent::Asynchronous);
    m_window = std::make_unique<MainWindow>(m_engine.get());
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
    m_entry.emplace(
        AppEntry::main({.window = m_window.get(), .root = m_rootLoad.get(), .messenger = &m_runtime.uiMessenger()}));
}

}  // namespace tavrix::host
