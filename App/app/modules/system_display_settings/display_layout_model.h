#pragma once
// The arrangement picture as the page draws it: one entry per display with
// its rectangle, fill, name, text colour, main-display badge and hover tint,
// recomputed whenever the displays, the selection, the area or the hovered
// display change. Clicks and taps come back here and leave as a selection.

#include "App/app/modules/system_display_settings/display_layout_geometry.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tavrix {

class DisplayLayoutModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by SystemDisplayViewModel")
    Q_PROPERTY(double areaWidth READ areaWidth WRITE setAreaWidth NOTIFY changed)
    Q_PROPERTY(double areaHeight READ areaHeight WRITE setAreaHeight NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)

public:
    static constexpr QRgb kSelectedFill = 0xFF0958D9;
    static constexpr QRgb kOtherFill = 0x3C121316;  // 0xFF121316 at 60/255
    static constexpr QRgb kSelectedText = 0xFFFFFFFF;
    static constexpr QRgb kOtherText = 0xFF1A1C1E;
    static constexpr QRgb kBadgeFill = 0xFF4096FF;

    using QObject::QObject;

    void setDisplays(std::vector<DisplayInfo> displays, std::optional<int64_t> selectedId);
    const std::vector<DisplayInfo>& displays() const { return m_displays; }

    double areaWidth() const { return m_areaWidth; }
    double areaHeight() const { return m_areaHeight; }
    void setAreaWidth(double width);
    void setAreaHeight(double height);
    bool isEmpty() const { return m_displays.empty(); }
    int hoveredIndex() const { return m_hovered; }

    // Keys: displayId, x, y, width, height, label, fill, textColor, isMain,
    // badgeX, badgeY, badgeWidth, badgeHeight, tint.
    QVariantList items() const;
    // The geometry for the current area; none without displays.
    std::optional<display_layout::Geometry> geometry() const;
    QColor tintOf(int index) const;

    // The pointer entered / left display `index`'s area.
    Q_INVOKABLE void enter(int index);
    Q_INVOKABLE void leave(int index);
    // A tap anywhere on the picture: the first display under it is selected.
    Q_INVOKABLE void pressAt(double x, double y);
    // A click on display `index`'s own area.
    Q_INVOKABLE void click(int index);

signals:
    void changed();
    void displaySelected(qint64 displayId);

private:
    void select(size_t index);

    std::vector<DisplayInfo> m_displays;
    std::optional<int64_t> m_selectedId;
    double m_areaWidth = 0;
    double m_areaHeight = 0;
    int m_hovered = -1;
};

}  // namespace tavrix
