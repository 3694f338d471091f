/*
 * Carries out workspace requests by starting detached programs through the given ProcessRunner,
 * and answers false where there is no counterpart. The runner is held by reference, so it must
 * outlive this object. A true result from a launch is the runner's word about the start, not about
 * what the program did afterwards.
 */
#include "input_relay/platform/desktop/desktop_workspace.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace tavrix::platform {

DesktopWorkspace::DesktopWorkspace(ProcessRunner& processes, std::function<bool()> inputTrusted)
    : m_processes(processes), m_inputTrusted(std::move(inputTrusted))
{
}

bool DesktopWorkspace::openUrl(const QString& url)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    return m_processes.startDetached(opener, {url});
}

bool DesktopWorkspace::pathExists(const QString& path) const
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool DesktopWorkspace::launchApplication(const QString& path)
{
    // Directories usually carry the execute bit too, so isFile() is what keeps them out.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable())
        return false;
    return m_processes.startDetached(info.absoluteFilePath(), {});
}

bool DesktopWorkspace::launchApplicationByBundleId(const QString&)
{
    return false;  // Linux desktops have no bundle identifiers
}

bool DesktopWorkspace::isAccessibilityTrusted() const
{
    // Calling an empty std::function would throw; without one, input counts as not trusted.
    return m_inputTrusted && m_inputTrusted();
}

bool DesktopWorkspace::requestAccessibilityTrust()
{
    return isAccessibilityTrusted();  // there is no prompt to show
}

bool DesktopWorkspace::sendApplicationAction(const QString&)
{
    return false;  // no application-wide command handlers here
}

bool DesktopWorkspace::postNotification(const QString&)
{
    return false;  // no system notification centre to post on
}

}  // namespace tavrix::platform
