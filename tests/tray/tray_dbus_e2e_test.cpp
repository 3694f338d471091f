// The tray as a desktop's panel sees it: the unmodified TAVRIX on an X server
// of its own, with a private session bus on which this test plays the panel's
// StatusNotifierWatcher. Qt's tray registers its StatusNotifierItem there only
// when a watcher answers IsStatusNotifierHostRegistered with true at the
// moment the program starts; the test then reads the item's tooltip and menu
// (com.canonical.dbusmenu) and clicks the menu entries the way a panel does.
// Real time is unavoidable here: every wait is a bounded poll for the
// expected outcome.

#include "tests/support/child_process.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/x_test_server.h"
#include "tests/support/x_window_driver.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>
#include <ostream>
#include <vector>

using tavrix::test::PrivateSessionBus;
using tavrix::test::XTestServer;
using tavrix::test::XWindowDriver;

// Readable texts in failure messages (found by argument lookup, so global).
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");
constexpr int kCallTimeoutMs = 5000;

// Runs the event loop for a while: D-Bus calls to the watcher and TAVRIX's
// console are served while the test waits.
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

template <typename Done>
bool pollUntil(Done done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        spin(20);
    }
    return true;
}

// The panel's side of the StatusNotifierItem protocol, as small as Qt's tray
// needs: a host is registered, and items register by service name (or by
// object path on the caller's connection).
class StatusNotifierWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    struct Item {
        QString service;  // where the item answers
        QString path;
        QString sender;  // the unique name of the connection that registered it
    };

    QStringList registeredItems() const
    {
        QStringList names;
        for (const Item& item : items)
            names << item.service + item.path;
        return names;
    }
    bool isHostRegistered() const { return true; }
    int protocolVersion() const { return 0; }

    std::vector<Item> items;

public slots:
    void RegisterStatusNotifierItem(const QString& serviceOrPath)
    {
        Item item;
        item.sender = message().service();
        if (serviceOrPath.startsWith(QLatin1Char('/'))) {
            item.service = item.sender;
            item.path = serviceOrPath;
        } else {
            item.service = serviceOrPath;
            item.path = QStringLiteral("/StatusNotifierItem");
        }
        items.push_back(item);
        emit StatusNotifierItemRegistered(item.service + item.path);
    }

    void RegisterStatusNotifierHost(const QString&) { emit StatusNotifierHostRegistered(); }

signals:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();
};

// One node of a dbusmenu layout, (ia{sv}av).
struct MenuNode {
    int id = 0;
    QVariantMap properties;
    std::vector<MenuNode> children;

    QString label() const { return properties.value("label").toString(); }
    QString type() const { return properties.value("type").toString(); }
};

MenuNode readMenuNode(const QDBusArgument& argument)
{
    MenuNode node;
    argument.beginStructure();
    argument >> node.id >> node.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        node.children.push_back(readMenuNode(qvariant_cast<QDBusArgument>(child.variant())));
    }
    argument.endArray();
    argument.endStructure();
    return node;
}

// The item's ToolTip, (sa(iiay)ss): icon name, icon pixmaps, title, text.
struct ToolTip {
    QString iconName;
    QString title;
    QString text;
};

ToolTip readToolTip(const QDBusArgument& argument)
{
    ToolTip tip;
    argument.beginStructure();
    argument >> tip.iconName;
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0, height = 0;
        QByteArray pixels;
        argument.beginStructure();
        argument >> width >> height >> pixels;
        argument.endStructure();
    }
    argument.endArray();
    argument >> tip.title >> tip.text;
    argument.endStructure();
    return tip;
}

class TrayOverDBus : public testing::Test {
protected:
    QTemporaryDir dir;
    PrivateSessionBus bus;
    std::optional<QDBusConnection> connection;
    StatusNotifierWatcher watcher;
    XTestServer server;
    Display* observer = nullptr;
    QProcess tavrix;
    QByteArray tavrixOutput;

    void SetUp() override
    {
        if (!QFile::exists(TAVRIX_BINARY))
            GTEST_SKIP() << "TAVRIX is not built";
        ASSERT_TRUE(dir.isValid());
        if (!bus.start(dir.path()))
            GTEST_SKIP() << "no dbus-daemon to run a private session bus";
        connection = QDBusConnection::connectToBus(bus.address(), QStringLiteral("tray-test"));
        ASSERT_TRUE(connection->isConnected()) << connection->lastError().message().toStdString();
        ASSERT_TRUE(connection->registerObject(kWatcherPath, &watcher,
                                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                                                   | QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(connection->registerService(kWatcherService));
        if (!server.start({.kind = XTestServer::Kind::XvfbOnly}))
            GTEST_SKIP() << "no Xvfb can be started here";
        observer = XOpenDisplay(server.display().constData());
        ASSERT_NE(observer, nullptr);
        startTavrix();
    }

    void TearDown() override
    {
        tavrix::test::endChildProcess(tavrix);
        if (observer)
            XCloseDisplay(observer);
        if (connection) {
            connection->unregisterService(kWatcherService);
            connection->unregisterObject(kWatcherPath);
            QDBusConnection::disconnectFromBus(QStringLiteral("tray-test"));
        }
    }

    void startTavrix()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"})
            env.remove(name);
        env.insert("DISPLAY", QString::fromLatin1(server.display()));
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("TAVRIX_PLATFORM", "sim");
        // The tray menu speaks the interface language: Chinese here.
        env.insert("LANGUAGE", "zh_CN");
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        for (const char* folder : {"home/.config", "home/.local/share", "home/.cache"})
            QDir(dir.path()).mkpath(QString::fromLatin1(folder));
        env.insert("HOME", dir.filePath("home"));
        env.insert("XDG_CONFIG_HOME", dir.filePath("home/.config"));
        env.insert("XDG_DATA_HOME", dir.filePath("home/.local/share"));
        env.insert("XDG_CACHE_HOME", dir.filePath("home/.cache"));
        env.insert("XDG_RUNTIME_DIR", dir.path());  // QTemporaryDir is 0700, as a runtime folder must be
        // Qt's own account of the tray, for failure messages.
        env.insert("QT_LOGGING_RULES", "qt.qpa.tray.debug=true");
        tavrix.setProcessEnvironment(env);
        tavrix.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&tavrix, &QProcess::readyRead, [this] { tavrixOutput += tavrix.readAll(); });
        tavrix.start(TAVRIX_BINARY, QStringList());
        ASSERT_TRUE(tavrix.waitForStarted(10000));
    }

    std::string console(int bytes = 4000)
    {
        tavrixOutput += tavrix.readAll();
        return tavrixOutput.right(bytes).toStdString();
    }

    // A call answered within the time, or an error reply.
    QDBusMessage call(const QDBusMessage& message)
    {
        QDBusPendingCall pending = connection->asyncCall(message, kCallTimeoutMs);
        QDBusPendingCallWatcher finished(pending);
        QEventLoop loop;
        QObject::connect(&finished, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(kCallTimeoutMs + 1000, &loop, &QEventLoop::quit);
        if (!pending.isFinished())
            loop.exec();
        return pending.reply();
    }

    QVariant itemProperty(const StatusNotifierWatcher::Item& item, const QString& name)
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            item.service, item.path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << kItemInterface << name;
        const QDBusMessage reply = call(get);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            ADD_FAILURE() << "Get " << name.toStdString() << ": " << reply.errorMessage().toStdString();
            return {};
        }
        return qvariant_cast<QDBusVariant>(reply.arguments().at(0)).variant();
    }

    std::optional<MenuNode> menuLayout(const StatusNotifierWatcher::Item& item, const QString& menuPath)
    {
        // A panel tells the menu it is about to open before reading it.
        QDBusMessage aboutToShow =
            QDBusMessage::createMethodCall(item.service, menuPath, kMenuInterface, QStringLiteral("AboutToShow"));
        aboutToShow << 0;
        call(aboutToShow);
        QDBusMessage getLayout =
            QDBusMessage::createMethodCall(item.service, menuPath, kMenuInterface, QStringLiteral("GetLayout"));
        getLayout << 0 << -1 << QStringList();
        const QDBusMessage reply = call(getLayout);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
            return std::nullopt;
        return readMenuNode(qvariant_cast<QDBusArgument>(reply.arguments().at(1)));
    }

    bool clickMenuEntry(const StatusNotifierWatcher::Item& item, const QString& menuPath, int id)
    {
        QDBusMessage event =
            QDBusMessage::createMethodCall(item.service, menuPath, kMenuInterface, QStringLiteral("Event"));
        event << id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(QVariant(0))) << 0u;
        return call(event).type() == QDBusMessage::ReplyMessage;
    }

    QByteArray logFile()
    {
        QFile log(dir.filePath("home/Documents/Tavrix/Log/log_0.log"));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    // The item TAVRIX registered, once it has; none when it ended or logged
    // that it found no tray.
    std::optional<StatusNotifierWatcher::Item> registeredItem()
    {
        pollUntil(
            [&] {
                return !watcher.items.empty() || tavrix.state() == QProcess::NotRunning
                    || logFile().contains("系统托盘不可用");
            },
            30000);
        if (watcher.items.empty())
            return std::nullopt;
        return watcher.items.front();
    }

    // TAVRIX's top-level window on the X server: the one its process owns,
    // titled "TAVRIX" (there is no window manager, so no frame around it).
    Window tavrixWindow()
    {
        const Atom pidAtom = XInternAtom(observer, "_NET_WM_PID", False);
        const Atom nameAtom = XInternAtom(observer, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(observer, "UTF8_STRING", False);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(observer, DefaultRootWindow(observer), &root, &parent, &children, &count))
            return 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            const std::optional<QByteArray> pid = property(children[i], pidAtom, XA_CARDINAL);
            const std::optional<QByteArray> name = property(children[i], nameAtom, utf8);
            if (!pid || pid->size() < long(sizeof(long)) || !name)
                continue;
            if (*reinterpret_cast<const long*>(pid->constData()) == tavrix.processId() && *name == "TAVRIX")
                found = children[i];
        }
        if (children)
            XFree(children);
        return found;
    }

    std::optional<QByteArray> property(Window window, Atom name, Atom type)
    {
        Atom actualType = 0;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(observer, window, name, 0, 1024, False, type, &actualType, &format, &items, &remaining,
                               &data)
                != Success
            || actualType != type || !data) {
            if (data)
                XFree(data);
            return std::nullopt;
        }
        // Format 32 items are longs on the client side.
        const int itemSize = format == 32 ? int(sizeof(long)) : format / 8;
        QByteArray bytes(reinterpret_cast<const char*>(data), int(items) * itemSize);
        XFree(data);
        return bytes;
    }

    // True when TAVRIX's window is mapped and viewable, false when it is not
    // mapped, none when there is no such window.
    std::optional<bool> windowViewable()
    {
        XSync(observer, False);
        const Window window = tavrixWindow();
        if (!window)
            return std::nullopt;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(observer, window, &attributes))
            return std::nullopt;
        return attributes.map_state == IsViewable;
    }

    // The item, its menu path and its first layout: what every case starts from.
    struct TrayState {
        StatusNotifierWatcher::Item item;
        QString menuPath;
        MenuNode layout;
    };

    std::optional<TrayState> trayOnceRegistered()
    {
        const auto item = registeredItem();
        if (!item) {
            ADD_FAILURE() << "TAVRIX registered no StatusNotifierItem:\n"
                          << console() << "\n--- log ---\n"
                          << logFile().right(3000).toStdString();
            return std::nullopt;
        }
        const QVariant menu = itemProperty(*item, QStringLiteral("Menu"));
        const QString menuPath = qvariant_cast<QDBusObjectPath>(menu).path();
        if (menuPath.isEmpty() || menuPath == QLatin1String("/NO_DBUSMENU")) {
            ADD_FAILURE() << "the item has no menu: " << menuPath.toStdString();
            return std::nullopt;
        }
        // The menu is set up right after the icon; read it once it has its entries.
        std::optional<MenuNode> layout;
        pollUntil(
            [&] {
                layout = menuLayout(*item, menuPath);
                return layout && layout->children.size() == 5;
            },
            10000);
        if (!layout) {
            ADD_FAILURE() << "GetLayout failed on " << menuPath.toStdString();
            return std::nullopt;
        }
        return TrayState{*item, menuPath, *layout};
    }

    // Reads the layout until its first entry reads `label`.
    std::optional<MenuNode> layoutWithFirstLabel(const TrayState& tray, const QString& label)
    {
        std::optional<MenuNode> layout;
        pollUntil(
            [&] {
                layout = menuLayout(tray.item, tray.menuPath);
                return layout && !layout->children.empty() && layout->children.front().label() == label;
            },
            10000);
        return layout;
    }
};

TEST_F(TrayOverDBus, ItemRegistersWithItsTooltipAndFiveMenuEntries)
{
    const auto tray = trayOnceRegistered();
    ASSERT_TRUE(tray);

    // The item belongs to the TAVRIX process.
    const QDBusReply<uint> owner = connection->interface()->servicePid(tray->item.service);
    ASSERT_TRUE(owner.isValid()) << owner.error().message().toStdString();
    EXPECT_EQ(qint64(owner.value()), tavrix.processId());

    const QVariant tooltip = itemProperty(tray->item, QStringLiteral("ToolTip"));
    ASSERT_TRUE(tooltip.canConvert<QDBusArgument>());
    EXPECT_EQ(readToolTip(qvariant_cast<QDBusArgument>(tooltip)).title, QStringLiteral("TAVRIX"));

    const std::vector<MenuNode>& entries = tray->layout.children;
    ASSERT_EQ(entries.size(), 5u) << console();
    EXPECT_EQ(entries[0].label(), QStringLiteral("隐藏窗口"));  // the window is shown at start
    EXPECT_EQ(entries[1].type(), QStringLiteral("separator"));
    EXPECT_EQ(entries[2].label(), QStringLiteral("关于 TAVRIX Touch"));
    EXPECT_EQ(entries[3].type(), QStringLiteral("separator"));
    EXPECT_EQ(entries[4].label(), QStringLiteral("退出应用"));
    for (int i : {0, 2, 4}) {
        EXPECT_TRUE(entries[i].type().isEmpty() || entries[i].type() == QLatin1String("standard")) << i;
        EXPECT_TRUE(entries[i].properties.value("enabled", true).toBool()) << i;
    }
}

TEST_F(TrayOverDBus, FirstEntryHidesAndShowsTheWindowAndItsLabelFollows)
{
    const auto tray = trayOnceRegistered();
    ASSERT_TRUE(tray);
    ASSERT_TRUE(pollUntil([&] { return windowViewable() == true; }, 10000))
        << "TAVRIX's window is not on the X server:\n"
        << console();

    ASSERT_TRUE(clickMenuEntry(tray->item, tray->menuPath, tray->layout.children[0].id));
    EXPECT_TRUE(pollUntil([&] { return windowViewable() == false; }, 10000)) << "the window stayed mapped\n"
                                                                             << console();
    const auto hidden = layoutWithFirstLabel(*tray, QStringLiteral("显示窗口"));
    ASSERT_TRUE(hidden);
    ASSERT_EQ(hidden->children.size(), 5u);
    EXPECT_EQ(hidden->children[0].label(), QStringLiteral("显示窗口"));
    EXPECT_EQ(hidden->children[4].label(), QStringLiteral("退出应用"));
    EXPECT_NE(tavrix.state(), QProcess::NotRunning);

    // The same entry, now "显示窗口", brings the window back.
    ASSERT_TRUE(clickMenuEntry(tray->item, tray->menuPath, hidden->children[0].id));
    EXPECT_TRUE(pollUntil([&] { return windowViewable() == true; }, 10000)) << "the window did not come back\n"
                                                                            << console();
    const auto shown = layoutWithFirstLabel(*tray, QStringLiteral("隐藏窗口"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->children[0].label(), QStringLiteral("隐藏窗口"));
}

// The window's close button, as a window manager reports it, asks what to
// do; "最小化到系统托盘" hides the window and the tray's first entry brings it back.
TEST_F(TrayOverDBus, ClosingToTheTrayHidesTheWindowAndTheTrayBringsItBack)
{
    const auto tray = trayOnceRegistered();
    ASSERT_TRUE(tray);
    ASSERT_TRUE(pollUntil([&] { return windowViewable() == true; }, 10000)) << console();
    const Window window = tavrixWindow();
    const XWindowDriver user(observer, window);

    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(observer, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = long(XInternAtom(observer, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(observer, window, False, NoEventMask, &close);
    XFlush(observer);

    // The dialog's accent button, "最小化到系统托盘", once it shows.
    ASSERT_TRUE(user.waitForPixel(QRectF(770, 466, 1, 1), XWindowDriver::isAccent))
        << "no close dialog (" << user.saveForDiagnosis("tavrix-e2e-close").toStdString() << ")\n"
        << console();
    EXPECT_EQ(windowViewable(), true) << "the window went before the user chose";
    user.click(770, 466);
    EXPECT_TRUE(pollUntil([&] { return windowViewable() == false; }, 10000)) << "the window stayed mapped\n"
                                                                             << console();
    EXPECT_EQ(tavrix.state(), QProcess::Running);

    const auto hidden = layoutWithFirstLabel(*tray, QStringLiteral("显示窗口"));
    ASSERT_TRUE(hidden) << console();
    ASSERT_TRUE(clickMenuEntry(tray->item, tray->menuPath, hidden->children[0].id));
    EXPECT_TRUE(pollUntil([&] { return windowViewable() == true; }, 10000)) << "the window did not come back\n"
                                                                            << console();
}

TEST_F(TrayOverDBus, ExitEntryQuitsWithCodeZero)
{
    const auto tray = trayOnceRegistered();
    ASSERT_TRUE(tray);
    const MenuNode& exit = tray->layout.children.at(4);
    ASSERT_EQ(exit.label(), QStringLiteral("退出应用"));

    // The process may end before its reply leaves: only the exit is checked.
    QDBusMessage event =
        QDBusMessage::createMethodCall(tray->item.service, tray->menuPath, kMenuInterface, QStringLiteral("Event"));
    event << exit.id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(QVariant(0))) << 0u;
    connection->asyncCall(event, kCallTimeoutMs);

    ASSERT_TRUE(pollUntil([&] { return tavrix.state() == QProcess::NotRunning; }, 15000))
        << "TAVRIX is still running after \"退出应用\":\n"
        << console();
    EXPECT_EQ(tavrix.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tavrix.exitCode(), 0) << console();
}

}  // namespace

// Xlib's Bool macro would rewrite QMetaType::Bool in the generated code.
#undef Bool
#include "tray_dbus_e2e_test.moc"
