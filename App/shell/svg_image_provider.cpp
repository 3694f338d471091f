#include "App/shell/svg_image_provider.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>
#include <QUrlQuery>

#include <utility>

namespace tavrix {

namespace {

// An image uploaded as a texture of its own, outside the shared atlas.
class StandaloneTextureFactory : public QQuickTextureFactory {
public:
    explicit StandaloneTextureFactory(QImage image) : m_image(std::move(image)) { }
    QSGTexture* createTexture(QQuickWindow* window) const override { return window->createTextureFromImage(m_image); }
    QSize textureSize() const override { return m_image.size(); }
    int textureByteCount() const override { return int(m_image.sizeInBytes()); }
    QImage image() const override { return m_image; }

private:
    QImage m_image;
};

}  // namespace

SvgImageProvider::SvgImageProvider() : QQuickImageProvider(QQuickImageProvider::Texture) { }

QImage SvgImageProvider::render(const QString& assetPath, QSize box, const QColor& tint)
{
    QSvgRenderer renderer(QStringLiteral(":/") + assetPath);
    if (!renderer.isValid())
        return {};
    if (box.isEmpty())
        box = renderer.defaultSize();
    QImage image(box, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSizeF drawn = renderer.defaultSize();
    drawn.scale(box, Qt::KeepAspectRatio);
    const QRectF target(QPointF((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2), drawn);
    QPainter painter(&image);
    renderer.render(&painter, target);
    if (tint.isValid()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
    }
    return image;
}

QQuickTextureFactory* SvgImageProvider::requestTexture(const QString& id, QSize* size, const QSize& requestedSize)
{
    const int query = id.indexOf(QLatin1Char('?'));
    const QString path = query < 0 ? id : id.left(query);
    QColor tint;
    if (query >= 0) {
        const QString color = QUrlQuery(id.mid(query + 1)).queryItemValue(QStringLiteral("color"), QUrl::FullyDecoded);
        if (!color.isEmpty())
            tint = QColor::fromString(color);
    }
    const QImage image = render(path, requestedSize, tint);
    if (size)
        *size = image.size();
    if (image.isNull())
        return nullptr;
    return new StandaloneTextureFactory(image);
}

}  // namespace tavrix
