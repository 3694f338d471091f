// The QML/controller boundary: a route-bound controller removed while one of
// its plugin calls still waits, and a page still animating out after its
// controller was removed. Both must end without touching freed memory (the
// sanitizer build turns any such touch into a failure).
#include "App/app/modules/dual_screen_settings/dual_screen_controller.h"
#include "App/app/routes/app_router.h"
#include "App/app/services/display_settings_controller.h"
#include "App/core/console.h"
#include "App/core/controller_registry.h"
#include "App/core/detached_call.h"
#include "App/home_controller.h"
#include "App/shell/dialog_hub.h"
#include "App/shell/toast_hub.h"
#include "App/ui_engine.h"
#include "engine/local_messenger.h"
#include "engine/method_channel.h"
#include "tests/support/virtual_scheduler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>

namespace tavrix {
namespace {

void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A page's controller that asks the plugin something and keeps the answer.
class WaitingController : public Controller {
public:
    WaitingController(engine::BinaryMessenger& messenger, bool& destroyed)
        : m_channel(messenger, "input_relay"), m_destroyed(destroyed)
    {
    }
    ~WaitingController() override { m_destroyed = true; }

    void load()
    {
        startDetached(
            lifetime().watch(), [this] { return fetch(); }, QStringLiteral("❌ 读取失败: "));
    }
    QString answer;

private:
    QCoro::Task<void> fetch()
    {
        const auto alive = lifetime().watch();
        const engine::MethodResult result = co_await m_channel.call("getDisplayInfo");
        if (alive.expired())
            co_return;
        answer = QString::fromStdString(std::get<std::string>(result.value()));
        if (answer == QLatin1String("fail"))
            throw std::runtime_error("late failure");
    }

    engine::MethodChannel m_channel;
    bool& m_destroyed;
};

class PluginCallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::MethodChannel(pair.second(), "input_relay")
            .setMethodCallHandler([this](const engine::MethodCall&, engine::MethodResponder responder) {
                held.emplace(std::move(responder));
            });
        previousSink = Console::setSink([this](const QString& line) { console.append(line); });
        registry.setCurrentRoute(QStringLiteral("/systemDisplaySettings"));
    }
    void TearDown() override { Console::setSink(previousSink); }

    WaitingController& openPage()
    {
        auto& page = registry.put(std::make_unique<WaitingController>(pair.first(), destroyed));
        page.load();
        pair.deliverAll();
        EXPECT_TRUE(held.has_value()) << "the call reached the plugin and waits";
        return page;
    }
    void pluginAnswers(const char* text)
    {
        held->success(std::string(text));
        held.reset();
        pair.deliverAll();
    }

    engine::LocalMessengerPair pair;
    ControllerRegistry registry;
    std::optional<engine::MethodResponder> held;
    bool destroyed = false;
    QStringList console;
    Console::Sink previousSink;
};

TEST_F(PluginCallTest, RouteChangeWhileTheCallWaitsThenTheAnswerArrivesAfterTheDeletion)
{
    openPage();
    registry.removeRouteBound(QStringLiteral("/systemDisplaySettings"));
    EXPECT_FALSE(destroyed) << "released later, not in the middle of the route change";
    flushDeletions();
    ASSERT_TRUE(destroyed);

    pluginAnswers("fail");  // resumes the call of a controller that is gone
    EXPECT_TRUE(console.isEmpty()) << console.join('\n').toStdString();
}

TEST_F(PluginCallTest, AnswerBetweenTheCloseAndTheDeletionIsNotApplied)
{
    WaitingController& page = openPage();
    registry.removeRouteBound(QStringLiteral("/systemDisplaySettings"));
    pluginAnswers("1920x1200");
    EXPECT_TRUE(page.answer.isEmpty()) << "a closed controller takes no answers";
    flushDeletions();
    EXPECT_TRUE(destroyed);
}

TEST_F(PluginCallTest, WhileThePageLivesTheAnswerLandsAndFailuresAreReported)
{
    WaitingController& page = openPage();
    pluginAnswers("1920x1200");
    EXPECT_EQ(page.answer, QStringLiteral("1920x1200"));

    page.load();
    pair.deliverAll();
    pluginAnswers("fail");
    ASSERT_EQ(console.size(), 1);
    EXPECT_EQ(console.first(), QStringLiteral("❌ 读取失败: late failure"));
}

TEST(DetachedCall, WorkForAnOwnerThatEndedIsNotStarted)
{
    LifeToken owner;
    const auto watch = owner.watch();
    owner.end();
    bool started = false;
    startDetached(
        watch,
        [&]() -> QCoro::Task<void> {
            started = true;
            return []() -> QCoro::Task<void> { co_return; }();
        },
        QStringLiteral("x"));
    EXPECT_FALSE(started);
}

// ---- QML side ----

class QmlBoundaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registry.setCurrentRoute(QStringLiteral("/home"));
        UiEngine::prepare(*view.engine());
    }
    void TearDown() override
    {
        registry.clear();
        flushDeletions();
        clock.runUntilIdle();
    }

    QQuickItem* load(const QByteArray& qml)
    {
        QQmlComponent component(view.engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Page.qml")));
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        auto* item = qobject_cast<QQuickItem*>(component.create());
        if (item)
            item->setParentItem(view.contentItem());
        return item;
    }

    VirtualScheduler clock;
    ControllerRegistry& registry = ControllerRegistry::instance();
    QQuickView view;
};

TEST_F(QmlBoundaryTest, APageAnimatingOutAfterItsControllerWasRemoved)
{
    auto& home = registry.put(std::make_unique<HomeController>(registry, clock), false);
    QPointer<HomeController> watched(&home);
    std::unique_ptr<QQuickItem> page(load(R"(
        import QtQuick
        import Tavrix
        Item {
            width: 300; height: 100
            readonly property HomeViewModel viewModel: HomeViewModel {}
            readonly property var controller: viewModel.controller
            readonly property int page: controller ? controller.currentPage : -1
            Text { objectName: "label"; text: parent.controller ? "page " + parent.controller.currentPage : "gone" }
            NumberAnimation on opacity { id: out; running: false; to: 0; duration: 250 }
            function leave() { out.start() }
        })"));
    ASSERT_TRUE(page);
    view.resize(300, 100);
    view.show();
    home.switchPage(SettingsPageType::other);
    EXPECT_EQ(page->property("page").toInt(), 3);

    QMetaObject::invokeMethod(page.get(), "leave");
    registry.removeRouteBound(QStringLiteral("/home"));
    EXPECT_EQ(page->property("page").toInt(), -1) << "the binding dropped the controller before its deletion";
    ASSERT_FALSE(watched.isNull());
    flushDeletions();
    EXPECT_TRUE(watched.isNull());

    // The page keeps animating and re-evaluating its bindings with the controller gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page->opacity() == 0.0; }, 5000));
    EXPECT_EQ(page->findChild<QObject*>(QStringLiteral("label"))->property("text").toString(), QStringLiteral("gone"));
}

TEST_F(QmlBoundaryTest, APageBoundControllerGoesWithItsPageAndBindingsDropItBeforeItsDeletion)
{
    const QByteArray qml = R"(
        import QtQuick
        import Tavrix
        Item {
            readonly property DualScreenViewModel viewModel: DualScreenViewModel {}
            readonly property var controller: viewModel.controller
            readonly property int shownRotation: controller ? controller.shownRotation : -1
        })";
    std::unique_ptr<QQuickItem> page(load(qml));
    ASSERT_TRUE(page);
    QPointer<DualScreenController> first = registry.find<DualScreenController>();
    ASSERT_FALSE(first.isNull()) << "the page's view model registered it";
    EXPECT_EQ(page->property("controller").value<QObject*>(), first.data());
    EXPECT_EQ(QQmlEngine::objectOwnership(first.data()), QQmlEngine::CppOwnership);
    EXPECT_NE(page->property("shownRotation").toInt(), -1);

    // Removed while the page is still shown (the program ends, say).
    registry.remove<DualScreenController>();
    EXPECT_EQ(page->property("shownRotation").toInt(), -1) << "the binding dropped it before its deletion";
    ASSERT_FALSE(first.isNull());
    flushDeletions();
    EXPECT_TRUE(first.isNull());
    page.reset();

    // The next visit has a fresh one, which goes when the page goes.
    page.reset(load(qml));
    ASSERT_TRUE(page);
    QPointer<DualScreenController> second = registry.find<DualScreenController>();
    ASSERT_FALSE(second.isNull());
    const LifeToken::Watch watch = second->lifetime().watch();
    page.reset();
    EXPECT_FALSE(registry.isRegistered<DualScreenController>());
    EXPECT_TRUE(watch.expired()) << "closed when its page's view model was destroyed";
    EXPECT_FALSE(second.isNull()) << "deleted later, not under a page that may still be animating out";
    flushDeletions();
    EXPECT_TRUE(second.isNull());
}

TEST_F(QmlBoundaryTest, PermanentControllersAreTheRegistrysInstanceWithCppOwnership)
{
    std::unique_ptr<QQuickItem> first(load(R"(
        import QtQuick
        import Tavrix
        Item {
            readonly property DisplaySettingsViewModel viewModel: DisplaySettingsViewModel {}
            readonly property var osd: viewModel.controller
            readonly property var toasts: ToastHub
            readonly property var dialogs: DialogHub
        })"));
    ASSERT_TRUE(first);
    auto* osd = qobject_cast<DisplaySettingsController*>(first->property("osd").value<QObject*>());
    ASSERT_NE(osd, nullptr);
    EXPECT_EQ(osd, registry.find<DisplaySettingsController>()) << "never a second copy";
    EXPECT_EQ(QQmlEngine::objectOwnership(osd), QQmlEngine::CppOwnership);
    EXPECT_EQ(first->property("toasts").value<QObject*>(), &ToastHub::instance()) << "the hub C++ code shows toasts on";
    EXPECT_EQ(first->property("dialogs").value<QObject*>(), &DialogHub::instance());

    first.reset();
    view.engine()->collectGarbage();
    flushDeletions();
    EXPECT_EQ(registry.find<DisplaySettingsController>(), osd) << "QML's collector never deletes it";
}

TEST(AppRouter, EntersTheHomeRouteOnceAndRefusesUnknownRoutes)
{
    ControllerRegistry registry;
    AppRouter router(registry);
    int bringUps = 0;
    router.setBringUp(QStringLiteral("/home"), [&] { ++bringUps; });
    EXPECT_EQ(router.start(), QStringLiteral("qrc:/qt/qml/Tavrix/home/HomePage.qml"));
    EXPECT_EQ(router.start(), QStringLiteral("qrc:/qt/qml/Tavrix/home/HomePage.qml"));
    EXPECT_EQ(bringUps, 1);
    EXPECT_EQ(registry.currentRoute(), QStringLiteral("/home"));
    EXPECT_FALSE(router.toNamed(QStringLiteral("/nowhere")));
    EXPECT_FALSE(router.back()) << "the home route is never left";
    EXPECT_EQ(router.stack(), QStringList{QStringLiteral("/home")});
    EXPECT_TRUE(router.settingsPage(7).isEmpty());
}

}  // namespace
}  // namespace tavrix
