// Renders the interface offscreen and saves screenshots of its states:
// the home screen with each navigation item selected, dropdowns opening
// above and below, a toast, the about dialog and the close dialog.
//
//   tavrix-screenshots OUT_DIR [--lang NAME] [--translations FILE.qm]
//
// NAME goes into the file names; FILE.qm, when given, is installed as the
// application's translator before the screens are drawn.
#include "App/app/controllers.h"
#include "App/app/routes/app_router.h"
#include "App/core/controller_registry.h"
#include "App/home_controller.h"
#include "App/ui_engine.h"
#include "App/widgets/dialog_hub.h"
#include "App/widgets/toast_hub.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

using namespace tavrix;

namespace {

// Lets bindings, animations and rendering settle.
void settle(int ms = 600)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(QQuickView& view, const QString& dir, const QString& name)
{
    settle();
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    const bool saved = view.grabWindow().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("out"), QStringLiteral("folder for the PNG files"));
    parser.addOption({QStringLiteral("lang"), QStringLiteral("name used in the file names"), QStringLiteral("name"),
                      QStringLiteral("en")});
    parser.addOption({QStringLiteral("translations"), QStringLiteral("a .qm file to install"), QStringLiteral("file")});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString out = parser.positionalArguments().first();
    const QString lang = parser.value(QStringLiteral("lang"));
    QDir().mkpath(out);

    QTranslator translator;
    if (parser.isSet(QStringLiteral("translations"))) {
        if (!translator.load(parser.value(QStringLiteral("translations")))) {
            std::fprintf(stderr, "cannot load %s\n", qPrintable(parser.value(QStringLiteral("translations"))));
            return 1;
        }
        QCoreApplication::installTranslator(&translator);
    }

    QQuickView view;
    UiEngine::prepare(*view.engine());
    UiEngine::setEngine(view.engine());
    QGuiApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC")));
    AppRouter::instance().setBringUp(QStringLiteral("/home"),
                                     [] { ControllerRegistry::instance().put(std::make_unique<HomeController>()); });
    AppRouter::instance().start();
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/TouchApp.qml")));
    if (view.status() != QQuickView::Ready) {
        for (const auto& error : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 1;
    }
    view.resize(1200, 800);
    view.show();

    bool ok = true;
    HomeController* home = Controllers::instance().home();
    const std::pair<int, const char*> pages[] = {{0, "system_display"}, {1, "monitor"}, {3, "other"}};
    for (const auto& [page, name] : pages) {
        home->switchPage(page);
        ok &= save(view, out, QStringLiteral("home_%1_%2").arg(lang, QLatin1String(name)));
    }
    home->switchPage(0);

    // Two dropdowns on the canvas, one near the bottom edge (opens above)
    // and one near the top (opens below).
    QQmlComponent gallery(view.engine());
    gallery.setData(R"(
        import QtQuick
        import Tavrix
        Item {
            anchors.fill: parent
            property alias lower: lower
            property alias upper: upper
            CustomDropdownMenu {
                id: upper; x: 300; y: 120; label: "Resolution"; value: "2560"
                items: [{value: "1920", text: "1920 x 1200"}, {value: "2560", text: "2560 x 1600"},
                        {value: "3840", text: "3840 x 2400"}]
            }
            CustomDropdownMenu {
                id: lower; x: 300; y: 700; label: "Refresh rate"; value: "60"
                items: [{value: "30", text: "30 Hz"}, {value: "60", text: "60 Hz"}, {value: "120", text: "120 Hz"}]
            }
        })",
                    QUrl(QStringLiteral("qrc:/screenshots/Gallery.qml")));
    auto* canvas = view.rootObject()->findChild<QQuickItem*>(QStringLiteral("designCanvas"));
    auto* demo = qobject_cast<QQuickItem*>(gallery.create());
    if (!demo || !canvas) {
        std::fprintf(stderr, "%s\n", qPrintable(gallery.errorString()));
        return 1;
    }
    demo->setParentItem(canvas);
    demo->setZ(5);
    QMetaObject::invokeMethod(demo->property("upper").value<QObject*>(), "openMenu");
    ok &= save(view, out, QStringLiteral("dropdown_below"));
    QMetaObject::invokeMethod(demo->property("upper").value<QObject*>(), "closeMenu");
    QMetaObject::invokeMethod(demo->property("lower").value<QObject*>(), "openMenu");
    ok &= save(view, out, QStringLiteral("dropdown_above"));
    QMetaObject::invokeMethod(demo->property("lower").value<QObject*>(), "closeMenu");
    delete demo;

    ToastHub::instance().show(qtTrId("display_detected"), ToastHub::ToastType::success);
    ok &= save(view, out, QStringLiteral("toast_%1").arg(lang));
    ToastHub::instance().dismiss();

    DialogHub::instance().showAbout();
    ok &= save(view, out, QStringLiteral("about_dialog"));
    DialogHub::instance().closeAbout();

    auto question = DialogHub::instance().showCloseDialog();
    ok &= save(view, out, QStringLiteral("close_dialog"));
    DialogHub::instance().abandonCloseDialog();

    settle(100);
    ControllerRegistry::instance().clear();
    return ok ? 0 : 1;
}
