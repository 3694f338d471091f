#pragma once
// SvgGenImage's drawing: "image://svg/<asset path>?color=#RRGGBB" renders
// the asset's vector image contained and centred in the requested size,
// tinted with the colour (source-in) when one is given.

#include <QColor>
#include <QImage>
#include <QQuickImageProvider>

namespace tavrix {

class SvgImageProvider : public QQuickImageProvider {
public:
    static constexpr const char* kId = "svg";

    SvgImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The drawing itself: an empty image when the file is no SVG.
    static QImage render(const QString& assetPath, QSize box, const QColor& tint);
};

}  // namespace tavrix
