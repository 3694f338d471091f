#pragma once
// The workspace of a Linux desktop: URLs open with xdg-open, applications are
// executables started detached, input trust is decided by the event backend.

#include "input_relay/platform/platform.h"

#include <functional>

namespace tavrix::platform {

class DesktopWorkspace : public Workspace {
public:
    // `inputTrusted` answers whether posted input events are delivered.
    DesktopWorkspace(ProcessRunner& processes, std::function<bool()> inputTrusted);

    bool openUrl(const QString& url) override;
    bool pathExists(const QString& path) const override;
    bool launchApplication(const QString& path) override;
    bool launchApplicationByBundleId(const QString& bundleId) override;
    bool isAccessibilityTrusted() const override;
    bool requestAccessibilityTrust() override;
    bool sendApplicationAction(const QString& action) override;
    bool postNotification(const QString& name) override;

private:
    ProcessRunner& m_processes;
    std::function<bool()> m_inputTrusted;
};

}  // namespace tavrix::platform
