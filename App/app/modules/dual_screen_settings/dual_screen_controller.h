#pragma once
// The dual screen page's two choices. The controller lives while the page
// is shown (DualScreenPageScope registers it and removes it again), so each
// visit starts from mirror and auto. The rotation only applies, and only
// reacts, in mirror mode; it is kept while another mode is chosen.

#include "App/app/modules/display_settings/mode_tile_style.h"
#include "App/app/modules/dual_screen_settings/dual_screen_types.h"
#include "App/core/controller.h"

#include <QtQml/qqmlregistration.h>

namespace tavrix {

class DualScreenController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("reached through DualScreenPageScope")
    Q_PROPERTY(tavrix::dual_screen::DualScreenMode dualScreenMode READ dualScreenMode NOTIFY notify)
    Q_PROPERTY(tavrix::dual_screen::ScreenRotation screenRotation READ screenRotation NOTIFY notify)
    Q_PROPERTY(bool rotationEnabled READ rotationEnabled NOTIFY notify)
    // The option shown as current: the rotation in mirror mode, -1 otherwise.
    Q_PROPERTY(int shownRotation READ shownRotation NOTIFY notify)

public:
    using DualScreenMode = dual_screen::DualScreenMode;
    using ScreenRotation = dual_screen::ScreenRotation;

    using Controller::Controller;

    DualScreenMode dualScreenMode() const { return m_mode; }
    ScreenRotation screenRotation() const { return m_rotation; }
    bool rotationEnabled() const { return m_mode == DualScreenMode::mirror; }
    int shownRotation() const { return rotationEnabled() ? int(m_rotation) : -1; }

    Q_INVOKABLE void switchDualScreenMode(tavrix::dual_screen::DualScreenMode mode);
    // Ignored outside mirror mode.
    Q_INVOKABLE void switchScreenRotation(tavrix::dual_screen::ScreenRotation rotation);

    Q_INVOKABLE tavrix::TileColors modeTileColors(bool selected, bool hovered) const;

private:
    DualScreenMode m_mode = DualScreenMode::mirror;
    ScreenRotation m_rotation = ScreenRotation::auto_;
};

}  // namespace tavrix
