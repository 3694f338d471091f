#include "App/widgets/svg_image_provider.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QUrlQuery>

namespace tavrix {

SvgImageProvider::SvgImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) { }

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

QImage SvgImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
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
    return image;
}

}  // namespace tavrix
