#pragma once
// Workspace of the simulated platform: which paths exist, whether input is
// trusted and whether launches succeed are set by the test; every request is
// recorded.

#include "input_relay/platform/platform.h"

#include <QSet>

namespace tavrix::platform::sim {

class SimWorkspace : public Workspace {
public:
    bool openUrl(const QString& url) override;
    bool pathExists(const QString& path) const override { return m_existingPaths.contains(path); }
    bool launchApplication(const QString& path) override;
    bool launchApplicationByBundleId(const QString& bundleId) override;
    bool isAccessibilityTrusted() const override { return m_trusted; }
    bool requestAccessibilityTrust() override;
    bool sendApplicationAction(const QString& action) override;
    bool postNotification(const QString& name) override;

    void addExistingPath(const QString& path) { m_existingPaths.insert(path); }
    void setTrusted(bool trusted) { m_trusted = trusted; }
    void setLaunchSucceeds(bool succeeds) { m_launchSucceeds = succeeds; }

    const QStringList& openedUrls() const { return m_openedUrls; }
    const QStringList& launchedApplications() const { return m_launched; }
    const QStringList& sentActions() const { return m_actions; }
    const QStringList& postedNotifications() const { return m_notifications; }
    int trustRequests() const { return m_trustRequests; }

private:
    QSet<QString> m_existingPaths;
    bool m_trusted = true;
    bool m_launchSucceeds = true;
    QStringList m_openedUrls;
    QStringList m_launched;
    QStringList m_actions;
    QStringList m_notifications;
    int m_trustRequests = 0;
};

}  // namespace tavrix::platform::sim
