#pragma once
// The dual screen page's two choices. The controller lives while the page
// is shown (its page's view model registers it and removes it again), so each
// visit starts from mirror and auto. The rotation only applies, and only
// reacts, in mirror mode; it is kept while another mode is chosen.

#include "App/app/modules/dual_screen_settings/dual_screen_types.h"
#include "App/app/shared/mode_tile_style.h"
#include "App/core/controller.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tavrix {

class DualScreenController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("reached through DualScreenViewModel")
    Q_PROPERTY(bool rotationEnabled READ rotationEnabled NOTIFY notify)
    // The option shown as current: the rotation in mirror mode, -1 otherwise.
    Q_PROPERTY(int shownRotation READ shownRotation NOTIFY notify)
    // The current mode as the number the page's options carry.
    Q_PROPERTY(int currentMode READ currentMode NOTIFY notify)
    // The page's choices in order, each {value, textId, icon}: QML cannot name
    // the members of these enumerations (lower-case keys), so the page takes
    // their numbers from here and hands them back to chooseMode/chooseRotation.
    Q_PROPERTY(QVariantList modeOptions READ modeOptions CONSTANT)
    Q_PROPERTY(QVariantList rotationOptions READ rotationOptions CONSTANT)

public:
    using DualScreenMode = dual_screen::DualScreenMode;
    using ScreenRotation = dual_screen::ScreenRotation;

    using Controller::Controller;

    DualScreenMode dualScreenMode() const { return m_mode; }
    ScreenRotation screenRotation() const { return m_rotation; }
    bool rotationEnabled() const { return m_mode == DualScreenMode::mirror; }
    int shownRotation() const { return rotationEnabled() ? int(m_rotation) : -1; }
    int currentMode() const { return int(m_mode); }
    static QVariantList modeOptions();
    static QVariantList rotationOptions();

    Q_INVOKABLE void switchDualScreenMode(tavrix::dual_screen::DualScreenMode mode);
    // Ignored outside mirror mode.
    Q_INVOKABLE void switchScreenRotation(tavrix::dual_screen::ScreenRotation rotation);

    // What the page calls with an option's value; a value that names no
    // member is ignored.
    Q_INVOKABLE void chooseMode(int value);
    Q_INVOKABLE void chooseRotation(int value);

    Q_INVOKABLE tavrix::TileColors modeTileColors(bool selected, bool hovered) const;

private:
    DualScreenMode m_mode = DualScreenMode::mirror;
    ScreenRotation m_rotation = ScreenRotation::auto_;
};

}  // namespace tavrix
