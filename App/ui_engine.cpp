#include "App/ui_engine.h"

#include "App/shell/svg_image_provider.h"

#include <QPointer>
#include <QQmlEngine>
#include <QUrl>

namespace tavrix {

namespace {
// Non-owning: QPointer turns null when the engine is destroyed, so engine() does not return a
// dangling pointer.
QPointer<QQmlEngine> g_engine;
}  // namespace

QQmlEngine* UiEngine::engine()
{
    return g_engine;
}

void UiEngine::setEngine(QQmlEngine* engine)
{
    g_engine = engine;
}

void UiEngine::prepare(QQmlEngine& engine)
{
    // Where the application's QML module lives inside the library's resources.
    if (!engine.importPathList().contains(QStringLiteral("qrc:/qt/qml")))
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The engine takes ownership of the provider; the check keeps a repeated prepare() from
    // replacing it.
    if (!engine.imageProvider(QString::fromLatin1(SvgImageProvider::kId)))
        engine.addImageProvider(QString::fromLatin1(SvgImageProvider::kId), new SvgImageProvider());
}

QUrl UiEngine::rootUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/TouchApp.qml"));
}

}  // namespace tavrix
