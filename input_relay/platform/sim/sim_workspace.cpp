#include "input_relay/platform/sim/sim_workspace.h"

namespace tavrix::platform::sim {

bool SimWorkspace::openUrl(const QString& url)
{
    m_openedUrls.append(url);
    return true;
}

bool SimWorkspace::launchApplication(const QString& path)
{
    m_launched.append(path);
    return m_launchSucceeds && pathExists(path);
}

bool SimWorkspace::launchApplicationByBundleId(const QString& bundleId)
{
    m_launched.append(bundleId);
    return false;  // the simulated desktop has no application registry
}

bool SimWorkspace::requestAccessibilityTrust()
{
    ++m_trustRequests;
    return m_trusted;
}

bool SimWorkspace::sendApplicationAction(const QString& action)
{
    m_actions.append(action);
    return true;
}

bool SimWorkspace::postNotification(const QString& name)
{
    m_notifications.append(name);
    return true;
}

}  // namespace tavrix::platform::sim
