// The whole program in this process, on the offscreen platform, wired to the
// monitor simulator through the hidapi stand-in; the window is driven with
// synthesized mouse events as a user's mouse would, and what reached the
// monitor is read back from the simulator. The simulator is another process,
// so every wait is a bounded poll for the expected outcome.

#include "App/app/modules/touch_live_view/touch_panel_picture.h"
#include "App/core/controller_registry.h"
#include "App/home_controller.h"
#include "App/osd/display_settings_types.h"
#include "App/osd/osd_protocol.h"
#include "App/shell/app_tray_manager.h"
#include "App/shell/dialog_hub.h"
#include "App/shell/dropdown_menus.h"
#include "App/shell/toast_hub.h"
#include "App/theme_controller.h"
#include "TAVRIX/app_session.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QQmlEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tavrix;

namespace {

const QString kSimulator = QStringLiteral(MONITOR_SIM_BINARY);

// Processes events until `done` holds or the time is up.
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

// Every item below `root` in the scene, as drawn: delegates of a Repeater
// and items drawn in another layer are found here, not among QObject children.
QList<QQuickItem*> sceneItems(QQuickItem* root)
{
    QList<QQuickItem*> items;
    for (QQuickItem* child : root->childItems())
        items << child << sceneItems(child);
    return items;
}

// The program starts once per process (its entry registers the home screen's
// controllers once), so the cases share one session and one simulator; each
// case leaves the window as it found it (size, language, page).
struct SharedSession {
    QTemporaryDir home;
    QString socket;
    QProcess simulator;
    std::unique_ptr<host::AppSession> session;
};

class MonitorWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_shared = std::make_unique<SharedSession>(); }

    static void TearDownTestSuite()
    {
        if (!s_shared)
            return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s_shared->session.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s_shared->simulator.terminate();
        s_shared->simulator.waitForFinished();
        s_shared.reset();
    }

    void SetUp() override
    {
        if (!m_session)
            startShared();
        ASSERT_TRUE(m_session) << "the program did not start";
        ASSERT_TRUE(waitFor([&] { return item("navMonitor") != nullptr; })) << "the home screen did not show";
        // Nothing of the previous case in the way: a toast takes the next click.
        ToastHub::instance().dismiss();
        DropdownMenus::instance().closeAll();
        waitFor([] { return false; }, 400);  // a closing menu takes clicks while it fades
    }

    void startShared()
    {
        ASSERT_TRUE(m_home.isValid());
        // Preferences, logs and the autostart entry of this run stay in the
        // temporary home.
        for (const char* name :
             {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
            qputenv(name, m_home.path().toUtf8());
        m_socket = m_home.filePath(QStringLiteral("monitor.sock"));
        qputenv("TAVRIX_MONITOR_SIM", m_socket.toUtf8());
        m_simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_simulator.start(kSimulator, {QStringLiteral("serve"), QStringLiteral("--socket"), m_socket});
        ASSERT_TRUE(m_simulator.waitForStarted());
        ASSERT_TRUE(waitFor([&] { return QFile::exists(m_socket); })) << "the simulator did not listen";

        m_session = std::make_unique<host::AppSession>(
            host::AutostartEntry(m_home.filePath(QStringLiteral("autostart/com.tavrix.desktop.desktop")),
                                 QCoreApplication::applicationFilePath()));
        m_session->start();
    }

    QQuickItem* item(const char* name)
    {
        QQuickItem* root = m_session->window().rootObject();
        if (!root)
            return nullptr;
        // A page being replaced may linger a moment: the visible one wins.
        QList<QQuickItem*> found = root->findChildren<QQuickItem*>(QLatin1String(name));
        for (QQuickItem* child : sceneItems(root)) {
            if (child->objectName() == QLatin1String(name))
                found << child;
        }
        for (QQuickItem* candidate : found) {
            if (candidate->isVisible())
                return candidate;
        }
        return found.isEmpty() ? nullptr : found.first();
    }

    // A visible item's point in window coordinates, at fractions of its size.
    QPoint at(QQuickItem* target, double fx = 0.5, double fy = 0.5)
    {
        return target->mapToScene(QPointF(target->width() * fx, target->height() * fy)).toPoint();
    }

    // A toast takes the click after it (it only dismisses itself): the cases
    // here click controls, so a toast left by an earlier step goes first.
    void click(QQuickItem* target)
    {
        ToastHub::instance().dismiss();
        QTest::mouseClick(&m_session->window(), Qt::LeftButton, {}, at(target));
    }

    QByteArray simulator(const QString& command, const QStringList& arguments = {})
    {
        QProcess run;
        run.start(kSimulator, QStringList{QStringLiteral("--socket"), m_socket, command} + arguments);
        EXPECT_TRUE(run.waitForFinished(10000));
        return run.readAllStandardOutput();
    }

    QJsonObject osd() { return QJsonDocument::fromJson(simulator(QStringLiteral("osd"))).object(); }

    // The set reports the monitor received, as "00 6a ..." lines.
    QStringList setReports()
    {
        QStringList reports;
        for (const QByteArray& line : simulator(QStringLiteral("writes")).split('\n')) {
            if (line.startsWith(setPrefix()))
                reports << QString::fromLatin1(line.trimmed());
        }
        return reports;
    }

    static QByteArray setPrefix()
    {
        const auto report = osd::buildSetReport(0, 0);
        return QByteArray(reinterpret_cast<const char*>(report.data()), 2).toHex(' ');
    }

    static QString setReport(osd::Code code, int value)
    {
        const auto report = osd::buildSetReport(uint8_t(code), value);
        return QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(report.data()), int(report.size())).toHex(' '));
    }

    // The page the home screen's content area shows, once it is built.
    QQuickItem* shownPage()
    {
        QQuickItem* content = item("content");
        return content ? content->property("item").value<QQuickItem*>() : nullptr;
    }

    // Switches the content area to a page by its index and waits until it is built.
    void showPage(int index)
    {
        ASSERT_TRUE(waitFor([] { return ControllerRegistry::instance().find<HomeController>() != nullptr; }))
            << "no home controller";
        ControllerRegistry::instance().find<HomeController>()->switchPage(index);
        // The page left is released as the event loop would release it; this
        // test never returns to that loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QUrl source = item("content")->property("source").toUrl();
        ASSERT_TRUE(waitFor([&] {
            QQuickItem* content = item("content");
            return content->property("status").toInt() == 1 /* Loader.Ready */ && shownPage()
                && content->property("source").toUrl() == source;
        })) << "page "
            << index << " was not built";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every control a click reaches on the shown page, in the order built.
    QList<QQuickItem*> pageControls()
    {
        QList<QQuickItem*> controls;
        QQuickItem* page = shownPage();
        if (!page)
            return controls;
        const QRectF window(QPointF(0, 0), m_session->window().size());
        for (QQuickItem* child : sceneItems(page)) {
            const bool mouseArea =
                child->inherits("QQuickMouseArea") && (child->property("acceptedButtons").toInt() & Qt::LeftButton);
            const bool button = child->inherits("QQuickAbstractButton");
            if ((mouseArea || button) && child->isVisible() && child->isEnabled() && child->width() > 0
                && window.contains(at(child)))
                controls << child;
        }
        return controls;
    }

    static inline std::unique_ptr<SharedSession> s_shared;
    QTemporaryDir& m_home = s_shared->home;
    QString& m_socket = s_shared->socket;
    QProcess& m_simulator = s_shared->simulator;
    std::unique_ptr<host::AppSession>& m_session = s_shared->session;
};

TEST_F(MonitorWindow, DraggingBrightnessThenPickingMovieReachesTheMonitorAsItsSetReports)
{
    click(item("navMonitor"));
    QQuickItem* brightness = nullptr;
    ASSERT_TRUE(waitFor([&] {
        brightness = item("slider_brightness");
        return brightness && brightness->isVisible() && brightness->property("active").toBool();
    })) << "the monitor page did not show the connected monitor";
    QQuickItem* track = brightness->findChild<QQuickItem*>(QStringLiteral("sliderTrack"));
    ASSERT_TRUE(track);

    // Press at 50 %, move in small steps to 80 %, release.
    QWindow* window = &m_session->window();
    QTest::mousePress(window, Qt::LeftButton, {}, at(track, 0.5));
    for (int step = 1; step <= 30; ++step)
        QTest::mouseMove(window, at(track, 0.5 + 0.01 * step));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(track, 0.8));
    ASSERT_TRUE(waitFor([&] { return osd().value(QStringLiteral("brightness")).toInt() == 80; }))
        << "the monitor's brightness did not follow the slider";

    const QString brightnessPrefix = setReport(osd::Code::brightness, 0).left(8);
    QStringList brightnessReports;
    for (const QString& report : setReports()) {
        if (report.startsWith(brightnessPrefix))
            brightnessReports << report;
    }
    ASSERT_FALSE(brightnessReports.isEmpty());
    EXPECT_EQ(brightnessReports.last(), setReport(osd::Code::brightness, osd::percentToDevice(80)));
    EXPECT_LE(brightnessReports.size(), 31) << "at most one report per value passed, never one per pointer event";

    const int before = int(setReports().size());
    click(item("scene_movie"));
    ASSERT_TRUE(waitFor([&] {
        return osd().value(QStringLiteral("sceneMode")).toInt() == osd::toWire(display::SceneMode::movie);
    })) << "the scene tile did not reach the monitor";
    EXPECT_TRUE(
        setReports().mid(before).contains(setReport(osd::Code::sceneMode, osd::toWire(display::SceneMode::movie))));
    EXPECT_TRUE(waitFor([&] { return !brightness->property("active").toBool(); }))
        << "outside the standard scene the brightness slider is disabled";
}

// The window is filled at every size from the minimum up: no band beside or
// under the screens, the navigation column as tall as the window, and every
// control of every page inside the window or within the scrolling reach of
// the page's column.
TEST_F(MonitorWindow, TheWindowIsFilledAndEveryControlReachableFromTheMinimumSizeToMaximised)
{
    QQuickView& window = m_session->window();
    for (const QSize size : {QSize(800, 600), QSize(1920, 1200), QSize(1000, 800)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        window.resize(size);
        ASSERT_TRUE(waitFor([&] { return window.rootObject()->size() == QSizeF(size); }));
        QQuickItem* canvas = item("designCanvas");
        ASSERT_TRUE(canvas);
        const QRectF painted = canvas->mapRectToScene(QRectF(0, 0, canvas->width(), canvas->height()));
        EXPECT_NEAR(painted.left(), 0, 0.5);
        EXPECT_NEAR(painted.top(), 0, 0.5);
        EXPECT_NEAR(painted.right(), size.width(), 0.5) << "a band on the right";
        EXPECT_NEAR(painted.bottom(), size.height(), 0.5) << "a band at the bottom";
        QQuickItem* navigation = item("navigation");
        EXPECT_NEAR(navigation->mapRectToScene(navigation->boundingRect()).bottom(), size.height(), 0.5);
        const QRectF gear = item("settingsButton")->mapRectToScene(item("settingsButton")->boundingRect());
        EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(gear));

        for (int index : {0, 1, 2, 3}) {
            SCOPED_TRACE(index);
            showPage(index);
            QQuickItem* page = shownPage();
            ASSERT_TRUE(page);
            const QRectF pageRect = page->mapRectToScene(page->boundingRect());
            EXPECT_NEAR(pageRect.right(), size.width(), 0.5) << "the content area does not reach the right edge";
            EXPECT_NEAR(pageRect.bottom(), size.height(), 0.5) << "the content area does not reach the bottom";
            for (QQuickItem* control : sceneItems(page)) {
                const bool clickable = (control->inherits("QQuickMouseArea")
                                        && (control->property("acceptedButtons").toInt() & Qt::LeftButton))
                    || control->inherits("QQuickAbstractButton");
                if (!clickable || !control->isVisible() || control->width() <= 0)
                    continue;
                QQuickItem* flickable = control->parentItem();
                while (flickable && !flickable->inherits("QQuickFlickable"))
                    flickable = flickable->parentItem();
                const QString name = control->objectName() + QLatin1Char('/')
                    + QString::fromLatin1(control->parentItem()->metaObject()->className());
                if (!flickable) {
                    EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(at(control)))
                        << "out of reach: " << name.toStdString();
                    continue;
                }
                auto* contentItem = flickable->property("contentItem").value<QQuickItem*>();
                const QRectF inContent = control->mapRectToItem(contentItem, control->boundingRect());
                const QRectF view = flickable->mapRectToScene(flickable->boundingRect());
                EXPECT_LE(inContent.center().y(), flickable->property("contentHeight").toReal())
                    << "beyond the scrolling column: " << name.toStdString();
                EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(view.adjusted(0.5, 0.5, -0.5, -0.5)))
                    << "the scrolling column is larger than the window";
                EXPECT_LE(inContent.center().x(), flickable->width()) << "cut off at the right: " << name.toStdString();
            }
        }
    }
    window.resize(1200, 800);
    waitFor([&] { return window.rootObject()->width() == 1200; });
}

// The factory reset question is modal over the whole window: the navigation
// behind it does not react; and it belongs to its page: leaving the page ends
// it, and coming back shows the page without it.
TEST_F(MonitorWindow, TheFactoryResetDialogCoversTheWholeWindowAndEndsWithItsPage)
{
    showPage(3);
    ASSERT_TRUE(waitFor([&] { return item("factoryResetButton") && item("factoryResetButton")->isVisible(); }))
        << "page " << (shownPage() ? shownPage()->metaObject()->className() : "none") << ", button "
        << item("factoryResetButton") << ", content " << item("content")->property("source").toString().toStdString();
    click(item("factoryResetButton"));
    QQuickItem* card = nullptr;
    ASSERT_TRUE(waitFor([&] { return (card = item("factoryResetDialog")) && card->isVisible(); }));
    QQuickItem* dialog = card->parentItem();
    const QRectF covered = dialog->mapRectToScene(dialog->boundingRect());
    EXPECT_TRUE(covered.contains(QRectF(QPointF(0, 0), QSizeF(m_session->window().size()))))
        << "the dialog covers only part of the window";

    HomeController* home = ControllerRegistry::instance().find<HomeController>();
    click(item("navMonitor"));
    QCoreApplication::processEvents();
    EXPECT_EQ(home->property("currentPage").toInt(), 3) << "the navigation reacted behind the dialog";
    EXPECT_TRUE(card->isVisible());

    QPointer<QQuickItem> gone(card);
    showPage(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull() || !gone->isVisible()) << "the dialog outlived its page";
    showPage(3);
    ASSERT_TRUE(waitFor([&] { return item("factoryResetButton") && item("factoryResetButton")->isVisible(); }));
    QQuickItem* again = item("factoryResetDialog");
    EXPECT_TRUE(!again || !again->isVisible()) << "the dialog was still open on coming back";
}

// Every visible text of the window, the pages, the dialogs and the tray menu
// speaks the interface language only: no Chinese in English, no English
// option names in Chinese.
TEST_F(MonitorWindow, EveryTextIsInTheInterfaceLanguage)
{
    auto* theme = ControllerRegistry::instance().find<ThemeController>();
    ASSERT_TRUE(theme);
    const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    const QStringList englishOptionNames{"Auto", "Off", "On", "normal", "sure", "Please select"};
    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(theme->updateLanguage(QString::fromLatin1(language)));
        const bool english = QByteArray(language) == "en";
        QStringList wrong;
        const auto check = [&](const QString& where, const QString& text) {
            if (text.isEmpty())
                return;
            if (english ? text.contains(chinese) : englishOptionNames.contains(text))
                wrong << where + QStringLiteral(": ") + text;
        };
        const auto checkWindow = [&](const QString& where) {
            for (QQuickItem* child : sceneItems(m_session->window().rootObject())) {
                if (child->inherits("QQuickText") && child->isVisible() && child->opacity() > 0)
                    check(where, child->property("text").toString());
            }
        };
        for (int index : {0, 1, 2, 3}) {
            showPage(index);
            waitFor([] { return false; }, 300);  // the page's first answers
            checkWindow(QStringLiteral("page %1").arg(index));
        }
        // The factory reset question, over the other settings page.
        showPage(3);
        ASSERT_TRUE(waitFor([&] { return item("factoryResetButton") && item("factoryResetButton")->isVisible(); }));
        click(item("factoryResetButton"));
        ASSERT_TRUE(waitFor([&] { return item("factoryResetDialog") && item("factoryResetDialog")->isVisible(); }));
        checkWindow(QStringLiteral("factory reset"));
        click(item("factoryResetCancel"));
        DialogHub::instance().showAbout();
        ASSERT_TRUE(waitFor([&] { return item("aboutCard") && item("aboutCard")->isVisible(); }));
        checkWindow(QStringLiteral("about"));
        DialogHub::instance().closeAbout();
        auto closeDialog = DialogHub::instance().showCloseDialog();
        ASSERT_TRUE(waitFor([&] { return item("closeDialogCard") && item("closeDialogCard")->isVisible(); }));
        checkWindow(QStringLiteral("close dialog"));
        DialogHub::instance().abandonCloseDialog();
        for (const auto& [key, label] : AppTrayManager::instance().menuEntries())
            check(QStringLiteral("tray"), label);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
    }
    theme->updateLanguage(QStringLiteral("en"));
}

// Every page of the home screen, the one no navigation item leads to
// included, answers a click on each of its controls without a script error:
// a control that hands its controller something it cannot take (a value QML
// does not resolve) fails here.
TEST_F(MonitorWindow, EveryPageTakesAClickOnEachOfItsControls)
{
    // No desktop: "Modify" opens nothing outside the test.
    qputenv("XDG_CURRENT_DESKTOP", "");
    QStringList warnings;
    QObject listening;  // the connection ends with this case
    QObject::connect(m_session->window().engine(), &QQmlEngine::warnings, &listening,
                     [&](const QList<QQmlError>& list) {
                         for (const QQmlError& w : list)
                             warnings << w.toString();
                     });
    ASSERT_TRUE(waitFor([&] { return item("slider_brightness") != nullptr || shownPage() != nullptr; }));
    for (int index : {0, 1, 2, 3}) {
        SCOPED_TRACE(index);
        showPage(index);
        ASSERT_TRUE(waitFor([&] { return !pageControls().isEmpty(); })) << "the page shows no control";
        const QList<QQuickItem*> controls = pageControls();
        for (int i = 0; i < controls.size(); ++i) {
            // A control may have gone with a rebuild the previous click caused.
            const QList<QQuickItem*> now = pageControls();
            if (i >= now.size())
                break;
            click(now[i]);
            QCoreApplication::processEvents();
            QTest::keyClick(&m_session->window(), Qt::Key_Escape);
        }
        waitFor([] { return false; }, 200);
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        warnings.clear();
    }
}

// The dual-screen page's tiles and rotation options reach its controller:
// each tile becomes the current mode, each option the current rotation, and
// outside mirror mode the options ignore clicks.
TEST_F(MonitorWindow, DualScreenTilesAndRotationOptionsChangeTheirController)
{
    showPage(2);
    QObject* controller = nullptr;
    ASSERT_TRUE(waitFor([&] {
        controller = shownPage() ? shownPage()->property("controller").value<QObject*>() : nullptr;
        return controller && item("dualMode2") && item("rotation1");
    }));
    EXPECT_EQ(controller->property("currentMode").toInt(), 0);
    EXPECT_EQ(controller->property("shownRotation").toInt(), 0);
    waitFor([] { return false; }, 300);  // laid out

    click(item("rotation1"));
    EXPECT_TRUE(waitFor([&] { return controller->property("shownRotation").toInt() == 1; }));
    for (int mode : {1, 2, 0}) {
        SCOPED_TRACE(mode);
        click(item(QByteArray("dualMode" + QByteArray::number(mode)).constData()));
        EXPECT_TRUE(waitFor([&] { return controller->property("currentMode").toInt() == mode; }));
        if (mode != 0) {
            click(item("rotation2"));
            QCoreApplication::processEvents();
            EXPECT_EQ(controller->property("shownRotation").toInt(), -1) << "no option is current outside mirror";
        }
    }
    EXPECT_EQ(controller->property("shownRotation").toInt(), 1) << "mirror again shows the earlier rotation";
    click(item("rotation2"));
    EXPECT_TRUE(waitFor([&] { return controller->property("shownRotation").toInt() == 2; }));
}

// The live touch view, opened with its button on the other settings page,
// draws the fingers the monitor reports, each in its colour where the panel
// has it (in the window's own pixels), and closes with its button.
TEST_F(MonitorWindow, TheLiveTouchViewDrawsTheFingersTheMonitorReports)
{
    showPage(3);
    ASSERT_TRUE(waitFor([&] { return item("touchLiveViewButton") && item("touchLiveViewButton")->isVisible(); }));
    click(item("touchLiveViewButton"));
    ASSERT_TRUE(waitFor([&] { return item("touchLiveViewDialog") && item("touchLiveViewDialog")->isVisible(); }));
    simulator(QStringLiteral("touch"), {QStringLiteral("1024,1024")});
    simulator(QStringLiteral("touch"), {QStringLiteral("1024,1024"), QStringLiteral("3072,3072")});
    QQuickItem* first = nullptr;
    QQuickItem* second = nullptr;
    ASSERT_TRUE(waitFor([&] {
        first = item("touchContact1");
        second = item("touchContact2");
        return first && second && first->isVisible() && second->isVisible() && first->opacity() == 1.0;
    })) << "the fingers were not drawn";
    QQuickItem* screen = item("touchPanelScreen");
    ASSERT_TRUE(screen);
    const QPointF firstCentre = screen->mapFromItem(first, QPointF(first->width() / 2, first->height() / 2));
    EXPECT_NEAR(firstCentre.x() / screen->width(), 0.25, 0.01);
    EXPECT_NEAR(firstCentre.y() / screen->height(), 0.25, 0.01);

    const QImage shown = m_session->window().grabWindow();
    const auto colourBeside = [&](QQuickItem* dot) {
        const QPointF p = dot->mapToScene(QPointF(dot->width() * 0.2, dot->height() / 2)) * shown.devicePixelRatio();
        return shown.pixelColor(p.toPoint());
    };
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12
            && std::abs(a.blue() - b.blue()) <= 12;
    };
    EXPECT_TRUE(near(colourBeside(first), TouchPanelPicture::contactColour(1)));
    EXPECT_TRUE(near(colourBeside(second), TouchPanelPicture::contactColour(2)));

    simulator(QStringLiteral("release"));
    click(item("touchLiveClose"));
    EXPECT_TRUE(waitFor([&] { return !item("touchLiveViewDialog")->isVisible(); }));
}

}  // namespace
