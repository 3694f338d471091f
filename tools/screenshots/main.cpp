// Renders the whole program offscreen and saves screenshots of its states:
// the home screen with each page (against the monitor simulator named by
// $TAVRIX_MONITOR_SIM, through the hidapi stand-in, and the simulated
// displays), its touch gestures section, the live touch view with the
// contacts of fingers the simulator reports, the settings and feedback pages,
// dropdowns opening above and below, a toast, the about dialog and the close
// dialog.
//
//   tavrix-screenshots OUT_DIR [--lang NAME]
//
// The interface's language is the one the program picks at start-up (the
// environment's locale, when no language was saved); NAME goes into the file
// names. scripts/screenshots.sh runs it once per language with the simulator.
#include "App/app/modules/feedback/feed_back_controller.h"
#include "App/app/modules/settings/settings_controller.h"
#include "App/app/modules/touch_live_view/touch_live_view_model.h"
#include "App/app/routes/app_router.h"
#include "App/app/services/system_display_controller.h"
#include "App/core/controller_registry.h"
#include "App/home_controller.h"
#include "App/shell/dialog_hub.h"
#include "App/shell/toast_hub.h"
#include "TAVRIX/app_session.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include <unistd.h>

using namespace tavrix;

namespace {

// Lets bindings, animations and rendering settle.
void settle(int ms = 600)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Processes events until `done` holds; false when the time ran out.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 15000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// One command of the monitor simulator beside this program (a touch report, a release).
bool simulator(const QStringList& arguments)
{
    QProcess sim;
    sim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/monitor-sim"), arguments);
    return sim.waitForFinished(5000) && sim.exitStatus() == QProcess::NormalExit && sim.exitCode() == 0;
}

// Three fingers landing a report apart and moving a little, left down.
bool playThreeFingers()
{
    const QList<QStringList> reports{
        {QStringLiteral("1100,1500")},
        {QStringLiteral("1100,1500"), QStringLiteral("2500,1200")},
        {QStringLiteral("1120,1530"), QStringLiteral("2520,1230"), QStringLiteral("3100,2900")},
        {QStringLiteral("1140,1560"), QStringLiteral("2540,1260"), QStringLiteral("3120,2930")},
        {QStringLiteral("1160,1590"), QStringLiteral("2560,1290"), QStringLiteral("3140,2960")},
    };
    for (const QStringList& contacts : reports) {
        if (!simulator(QStringList{QStringLiteral("touch")} + contacts))
            return false;
    }
    return true;
}

class Shooter {
public:
    Shooter(QQuickView& view, QString dir) : m_view(view), m_dir(std::move(dir)) { }

    bool save(const QString& name)
    {
        settle();
        const QString path = m_dir + QLatin1Char('/') + name + QStringLiteral(".png");
        const bool saved = m_view.grabWindow().save(path);
        std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
        return saved;
    }

    QQuickItem* item(const char* name) const
    {
        QQuickItem* root = m_view.rootObject();
        return root ? root->findChild<QQuickItem*>(QLatin1String(name)) : nullptr;
    }

    // Waits for a state a screenshot should show; says so when it never came.
    bool expect(const char* what, const std::function<bool()>& done)
    {
        if (waitFor(done))
            return true;
        std::fprintf(stderr, "screenshots: %s did not happen in time\n", what);
        return false;
    }

private:
    QQuickView& m_view;
    QString m_dir;
};

}  // namespace

int main(int argc, char** argv)
{
    // A 1920 x 1200 screen (Qt's offscreen one is 800 x 800), so the window
    // opens at its usual 1200 x 800 and can be shown maximised.
    const std::string screenConfig =
        (std::filesystem::temp_directory_path() / ("tavrix-screenshots-" + std::to_string(getpid()) + ".json"))
            .string();
    std::ofstream(screenConfig) << R"({"screens": [{"name": "screenshots", "x": 0, "y": 0, "width": 1920,)"
                                   R"( "height": 1200, "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})";
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screenConfig).c_str());
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    std::filesystem::remove(screenConfig);
    QApplication::setQuitOnLastWindowClosed(false);
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("out"), QStringLiteral("folder for the PNG files"));
    parser.addOption({QStringLiteral("lang"), QStringLiteral("name used in the file names"), QStringLiteral("name"),
                      QStringLiteral("en")});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    const QString out = parser.positionalArguments().first();
    const QString lang = parser.value(QStringLiteral("lang"));
    QDir().mkpath(out);

    // Launch at login is switched on at a first start: never in the user's own autostart folder.
    QTemporaryDir scratch;
    const QString autostart = scratch.filePath(QStringLiteral("com.tavrix.desktop.desktop"));
    host::AppSession session(host::AutostartEntry(autostart, QCoreApplication::applicationFilePath()));
    QQuickView& view = session.window();
    view.resize(1200, 800);
    session.start();
    Shooter shots(view, out);
    bool ok = shots.expect("the home screen",
                           [&] { return ControllerRegistry::instance().find<HomeController>() != nullptr; });
    if (!ok)
        return 1;
    HomeController* home = ControllerRegistry::instance().find<HomeController>();

    home->switchPage(0);
    ok &= shots.expect("the display list", [] {
        auto* displays = ControllerRegistry::instance().find<SystemDisplayController>();
        return displays && !displays->isLoading() && !displays->isLoadingResolutions();
    });
    ok &= shots.save(QStringLiteral("home_%1_system_display").arg(lang));

    home->switchPage(1);
    ok &= shots.expect("the monitor's settings", [&] {
        QQuickItem* slider = shots.item("slider_brightness");
        return slider && slider->isVisible() && slider->property("active").toBool();
    });
    ok &= shots.save(QStringLiteral("home_%1_monitor").arg(lang));

    // Not in the navigation column; reached only through its page index.
    home->switchPage(2);
    ok &= shots.save(QStringLiteral("home_%1_dual_screen").arg(lang));

    home->switchPage(3);
    ok &= shots.save(QStringLiteral("home_%1_other").arg(lang));

    // The touch gestures section of that page, scrolled into view.
    ok &= shots.expect("the touch gestures section",
                       [&] { return shots.item("touchGesturesCard") && shots.item("otherSettingsScroll"); });
    if (QQuickItem* scroll = shots.item("otherSettingsScroll")) {
        QQuickItem* card = shots.item("touchGesturesCard");
        auto* content = scroll->property("contentItem").value<QQuickItem*>();
        const double top = card && content ? card->mapToItem(content, QPointF(0, 0)).y() - 24 : 0;
        const double end = scroll->property("contentHeight").toDouble() - scroll->height();
        scroll->setProperty("contentY", std::clamp(top, 0.0, std::max(0.0, end)));
        ok &= shots.save(QStringLiteral("touch_settings_%1").arg(lang));
        scroll->setProperty("contentY", 0.0);
    }

    // The live touch view, opened from that page, with the fingers the
    // simulated monitor reports.
    auto* liveView = view.rootObject()->findChild<TouchLiveViewModel*>();
    ok &= liveView != nullptr;
    if (liveView) {
        liveView->open();
        ok &= playThreeFingers();
        ok &= shots.expect("the live view's contacts", [&] { return liveView->contacts()->rows().size() == 3; });
        ok &= shots.save(QStringLiteral("touch_live_view_%1").arg(lang));
        liveView->close();
        ok &= simulator({QStringLiteral("release")});
    }

    // The window at its minimum size and maximised on a 1920 x 1200 screen:
    // filled either way, the system display page scrolling at the minimum.
    home->switchPage(0);
    for (const auto& [size, name] : {std::pair{QSize(800, 600), "min"}, std::pair{QSize(1920, 1200), "max"}}) {
        view.resize(size);
        settle(300);
        ok &= shots.save(QStringLiteral("window_%1_%2").arg(name, lang));
    }
    view.resize(1200, 800);
    settle(300);

    // The application settings and the feedback form, reached from the gear.
    AppRouter::instance().toNamed(QStringLiteral("/settings"));
    ok &= shots.expect("the settings page",
                       [&] { return ControllerRegistry::instance().find<SettingsController>() != nullptr; });
    ok &= shots.save(QStringLiteral("settings_%1").arg(lang));
    AppRouter::instance().toNamed(QStringLiteral("/feedback"));
    ok &= shots.expect("the feedback page",
                       [&] { return ControllerRegistry::instance().find<FeedBackController>() != nullptr; });
    ok &= shots.save(QStringLiteral("feedback_%1").arg(lang));
    AppRouter::instance().popUntil(QStringLiteral("/home"));
    settle(300);

    ToastHub::instance().show(qtTrId("display_detected"), ToastHub::ToastType::success);
    ok &= shots.save(QStringLiteral("toast_%1").arg(lang));
    ToastHub::instance().dismiss();

    DialogHub::instance().showAbout();
    ok &= shots.expect("the about dialog",
                       [&] { return shots.item("aboutCard") && shots.item("aboutCard")->isVisible(); });
    ok &= shots.save(QStringLiteral("about_dialog_%1").arg(lang));
    DialogHub::instance().closeAbout();

    auto question = DialogHub::instance().showCloseDialog();
    ok &= shots.expect("the close dialog",
                       [&] { return shots.item("closeDialogCard") && shots.item("closeDialogCard")->isVisible(); });
    ok &= shots.save(QStringLiteral("close_dialog_%1").arg(lang));
    DialogHub::instance().abandonCloseDialog();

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
    auto* canvas = shots.item("designCanvas");
    auto* demo = qobject_cast<QQuickItem*>(gallery.create());
    if (!demo || !canvas) {
        std::fprintf(stderr, "%s\n", qPrintable(gallery.errorString()));
        return 1;
    }
    demo->setParentItem(canvas);
    demo->setZ(5);
    QMetaObject::invokeMethod(demo->property("upper").value<QObject*>(), "openMenu");
    ok &= shots.save(QStringLiteral("dropdown_below"));
    QMetaObject::invokeMethod(demo->property("upper").value<QObject*>(), "closeMenu");
    QMetaObject::invokeMethod(demo->property("lower").value<QObject*>(), "openMenu");
    ok &= shots.save(QStringLiteral("dropdown_above"));
    QMetaObject::invokeMethod(demo->property("lower").value<QObject*>(), "closeMenu");
    delete demo;

    settle(100);
    return ok ? 0 : 1;
}
