#pragma once
// SvgGenImage's drawing: "image://svg/<asset path>?color=#RRGGBB" renders
// the asset's vector image contained and centred in the requested size,
// tinted with the colour (source-in) when one is given. Each image becomes a
// texture of its own: the few small icons do not need the scene graph's
// shared atlas, which is sized to the window (8 MB at 1200 x 800), allocated
// and cleared on the render thread before the first frame can show.

#include <QColor>
#include <QImage>
#include <QQuickImageProvider>

namespace tavrix {

class SvgImageProvider : public QQuickImageProvider {
public:
    static constexpr const char* kId = "svg";

    SvgImageProvider();
    QQuickTextureFactory* requestTexture(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The drawing itself: an empty image when the file is no SVG.
    static QImage render(const QString& assetPath, QSize box, const QColor& tint);
};

}  // namespace tavrix
