#pragma once
// The Linux desktops' own display settings programs: which to start for the
// running desktop (XDG_CURRENT_DESKTOP, a colon-separated list, and for
// Plasma KDE_SESSION_VERSION), in the order to try them.

#include <QString>
#include <QStringList>

#include <vector>

namespace tavrix::system_display {

struct DesktopProgram {
    QString program;
    QStringList arguments;
    bool operator==(const DesktopProgram&) const = default;
};

// Empty for a desktop without a known display settings program.
std::vector<DesktopProgram> desktopDisplaySettings(const QString& currentDesktop, const QString& kdeSessionVersion);

// The same for the environment this process runs in.
std::vector<DesktopProgram> desktopDisplaySettings();

}  // namespace tavrix::system_display
