#pragma once
// The colours of a mode tile (scene, colour, dual-screen mode) by its state.
// Scene tiles show disabled before selected; colour tiles keep a selection
// filled even while disabled, so the user still sees which one the monitor
// uses.

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tavrix {

struct TileColors {
    Q_GADGET
    QML_VALUE_TYPE(tileColors)
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor foreground MEMBER foreground)
    Q_PROPERTY(QColor border MEMBER border)

public:
    QColor background;
    QColor foreground;  // icon and label
    QColor border;
    bool operator==(const TileColors&) const = default;
};

namespace tile_style {

inline constexpr QRgb kAccent = 0xFF4096FF;
inline constexpr QRgb kSurface = 0xFFFFFFFF;
inline constexpr QRgb kDisabledBackground = 0xFFF5F5F5;
inline constexpr QRgb kDisabledForeground = 0xFFBFBFBF;
inline constexpr QRgb kDisabledBorder = 0xFFD9D9D9;
inline constexpr int kHoverTintAlpha = 26;  // about 0.1

enum class Kind { scene, color };

TileColors colors(Kind kind, bool selected, bool enabled, bool hovered);

}  // namespace tile_style
}  // namespace tavrix
