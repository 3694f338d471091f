#include "App/app/services/desktop_display_settings.h"

#include <QtGlobal>

namespace tavrix::system_display {

std::vector<DesktopProgram> desktopDisplaySettings(const QString& currentDesktop, const QString& kdeSessionVersion)
{
    const QStringList names = currentDesktop.toUpper().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    std::vector<DesktopProgram> programs;
    const auto add = [&programs](const char* program, QStringList arguments) {
        programs.push_back({QString::fromLatin1(program), std::move(arguments)});
    };
    for (const QString& name : names) {
        if (name == QLatin1String("GNOME") || name == QLatin1String("UNITY")) {
            add("gnome-control-center", {QStringLiteral("display")});
        } else if (name == QLatin1String("KDE")) {
            // Plasma 6 ships kcmshell6, Plasma 5 kcmshell5; the other is tried
            // second, for a session that does not say its version.
            const QStringList module{QStringLiteral("kcm_kscreen")};
            if (kdeSessionVersion == QLatin1String("5")) {
                add("kcmshell5", module);
                add("kcmshell6", module);
            } else {
                add("kcmshell6", module);
                add("kcmshell5", module);
            }
        } else if (name == QLatin1String("XFCE")) {
            add("xfce4-display-settings", {});
        } else if (name == QLatin1String("X-CINNAMON") || name == QLatin1String("CINNAMON")) {
            add("cinnamon-settings", {QStringLiteral("display")});
        } else if (name == QLatin1String("MATE")) {
            add("mate-display-properties", {});
        } else if (name == QLatin1String("LXQT")) {
            add("lxqt-config-monitor", {});
        }
    }
    return programs;
}

std::vector<DesktopProgram> desktopDisplaySettings()
{
    return desktopDisplaySettings(qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                                  qEnvironmentVariable("KDE_SESSION_VERSION"));
}

}  // namespace tavrix::system_display
