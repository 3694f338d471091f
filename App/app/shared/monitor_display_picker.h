#pragma once
// The display selector of the monitor's own settings pages: only the touch
// monitor's displays (by their EDID maker), showing the selected one when it
// is among them, else the first. Without the system display side, or with no
// touch monitor connected, there is nothing to pick and the pages show their
// empty view.

#include "App/model/display_info.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tavrix {

class MonitorDisplayPicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by a page's view model")
    Q_PROPERTY(bool hasDisplays READ hasDisplays NOTIFY changed)
    // [{value: displayId, text: displayName}] for the dropdown.
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    Q_PROPERTY(QVariant shownValue READ shownValue NOTIFY changed)

public:
    using QObject::QObject;

    // The displays of the touch monitor's maker, in list order.
    static std::vector<DisplayInfo> touchMonitorDisplays(const std::vector<DisplayInfo>& displays);

    // `displays` none: no system display side to ask.
    void setDisplays(std::optional<std::vector<DisplayInfo>> displays, std::optional<DisplayInfo> selected);

    bool hasDisplays() const { return !m_displays.empty(); }
    QVariantList items() const;
    // The display shown in the selector; none without displays.
    std::optional<DisplayInfo> shown() const;
    QVariant shownValue() const;

    // The user picked a display in the selector.
    Q_INVOKABLE void choose(const QVariant& displayId);

signals:
    void changed();
    void displayChosen(const tavrix::DisplayInfo& display);

private:
    std::vector<DisplayInfo> m_displays;  // touch monitor displays only
    std::optional<DisplayInfo> m_selected;
};

}  // namespace tavrix
