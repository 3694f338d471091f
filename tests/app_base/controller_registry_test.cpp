#include "App/core/controller_registry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QQmlEngine>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tavrix {
namespace {

using Events = std::vector<std::string>;

// Records its lifecycle as "<name>.init" / "<name>.close" / "<name>.destroyed".
class Recording : public Controller {
public:
    Recording(std::string name, Events& events) : m_name(std::move(name)), m_events(events) { }
    ~Recording() override { m_events.push_back(m_name + ".destroyed"); }
    void onInit() override
    {
        m_events.push_back(m_name + ".init");
        if (initHook)
            initHook();
    }
    void onClose() override
    {
        m_events.push_back(m_name + ".close");
        if (closeHook)
            closeHook();
    }

    std::function<void()> initHook;
    std::function<void()> closeHook;

private:
    std::string m_name;
    Events& m_events;
};

struct Home : Recording {
    using Recording::Recording;
};
struct Settings : Recording {
    using Recording::Recording;
};
struct Touch : Recording {
    using Recording::Recording;
};
struct Osd : Recording {
    using Recording::Recording;
};

class RegistryTest : public ::testing::Test {
protected:
    template <typename T>
    T& put(const std::string& name, bool permanent = false)
    {
        return registry.put(std::make_unique<T>(name, events), permanent);
    }

    // Runs the deletions that removals deferred to the event loop.
    static void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    Events events;
    ControllerRegistry registry;
};

TEST_F(RegistryTest, InitRunsAtRegistrationWithTheControllerAlreadyFindable)
{
    bool foundItself = false;
    auto home = std::make_unique<Home>("home", events);
    home->initHook = [&] { foundItself = registry.find<Home>() != nullptr; };
    Home* raw = home.get();

    EXPECT_EQ(&registry.put(std::move(home)), raw);
    EXPECT_EQ(events, (Events{"home.init"}));
    EXPECT_TRUE(foundItself);
    EXPECT_EQ(registry.find<Home>(), raw);
    EXPECT_TRUE(registry.isRegistered<Home>());
    EXPECT_FALSE(registry.isRegistered<Settings>());
    EXPECT_EQ(registry.find<Settings>(), nullptr);
}

TEST_F(RegistryTest, OneInstancePerTypeKeepsTheFirst)
{
    Home& first = put<Home>("first");
    Home& second = put<Home>("second");
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(events, (Events{"first.init", "second.destroyed"})) << "the newcomer is never initialised";
}

TEST_F(RegistryTest, RemoveClosesThenDestroys)
{
    put<Home>("home");
    put<Settings>("settings");
    EXPECT_TRUE(registry.remove<Home>());
    EXPECT_FALSE(registry.remove<Home>());
    EXPECT_EQ(registry.find<Home>(), nullptr);
    EXPECT_NE(registry.find<Settings>(), nullptr);
    EXPECT_EQ(events, (Events{"home.init", "settings.init", "home.close"})) << "released later, not at once";
    flushDeletions();
    EXPECT_EQ(events, (Events{"home.init", "settings.init", "home.close", "home.destroyed"}));
}

TEST_F(RegistryTest, RemovalEndsTheLifetimeAfterCloseAndBeforeTheDeletion)
{
    auto& home = put<Home>("home");
    const LifeToken::Watch watch = home.lifetime().watch();
    bool aliveDuringClose = false;
    home.closeHook = [&] { aliveDuringClose = !watch.expired(); };
    int changes = 0;
    registry.onChanged([&] { ++changes; });

    registry.remove<Home>();
    EXPECT_TRUE(aliveDuringClose);
    EXPECT_TRUE(watch.expired()) << "work resuming before the deferred deletion must stop";
    EXPECT_EQ(changes, 1);
    flushDeletions();
    EXPECT_EQ(events.back(), "home.destroyed");
}

TEST_F(RegistryTest, RouteRemovalTakesOnlyThatRoutesNonPermanentControllersNewestFirst)
{
    registry.setCurrentRoute("/home");
    auto home = std::make_unique<Home>("home", events);
    // As the home controller does: registers the others while it initialises.
    home->initHook = [&] {
        put<Settings>("settings");
        put<Osd>("osd", /*permanent=*/true);
    };
    registry.put(std::move(home));
    registry.setCurrentRoute("/feedback");
    put<Touch>("touch");
    events.clear();

    registry.removeRouteBound("/home");
    flushDeletions();

    EXPECT_EQ(events, (Events{"settings.close", "home.close", "settings.destroyed", "home.destroyed"}));
    EXPECT_FALSE(registry.isRegistered<Home>());
    EXPECT_FALSE(registry.isRegistered<Settings>());
    EXPECT_TRUE(registry.isRegistered<Osd>()) << "permanent controllers outlive their route";
    EXPECT_TRUE(registry.isRegistered<Touch>()) << "registered under another route";

    events.clear();
    registry.removeRouteBound("/home");
    EXPECT_TRUE(events.empty());
}

TEST_F(RegistryTest, CloseMayRemoveOtherControllers)
{
    auto home = std::make_unique<Home>("home", events);
    home->closeHook = [&] { registry.remove<Settings>(); };
    registry.put(std::move(home));
    put<Settings>("settings");
    put<Touch>("touch");
    events.clear();

    EXPECT_TRUE(registry.remove<Home>());
    flushDeletions();
    EXPECT_EQ(events, (Events{"home.close", "settings.close", "settings.destroyed", "home.destroyed"}));
    EXPECT_TRUE(registry.isRegistered<Touch>());
}

TEST_F(RegistryTest, DestroyingTheRegistryClosesEverythingNewestFirst)
{
    {
        ControllerRegistry scoped;
        scoped.put(std::make_unique<Home>("home", events));
        scoped.put(std::make_unique<Osd>("osd", events), true);
    }
    EXPECT_EQ(events, (Events{"home.init", "osd.init", "osd.close", "osd.destroyed", "home.close", "home.destroyed"}));
}

TEST_F(RegistryTest, NullControllerIsRefused)
{
    EXPECT_THROW(registry.put(std::unique_ptr<Home>()), std::invalid_argument);
    EXPECT_FALSE(registry.isRegistered<Home>());
}

// ---- obtain: how a page's view model holds its controller ----

// What a page obtains: made by obtain() itself, so default-constructible;
// records into the events of the test that runs.
Events* pageEvents = nullptr;
struct Dialog : Recording {
    Dialog() : Recording("dialog", *pageEvents) { }
};
struct Panel : Recording {
    Panel() : Recording("panel", *pageEvents) { }
};

// A page's view model: it holds its controller as pages do.
template <typename T>
struct ViewModel : QObject {
    ViewModel(ControllerRegistry& registry, Lifetime lifetime)
        : controller(registry.obtain<T>(lifetime, [this] { ++changes; }))
    {
    }
    ControllerRef<T> controller;
    int changes = 0;
};

class ObtainTest : public RegistryTest {
protected:
    void SetUp() override
    {
        pageEvents = &events;
        registry.setCurrentRoute("/home");
    }
    void TearDown() override
    {
        flushDeletions();  // while this test's events still take them
        pageEvents = nullptr;
    }
};

TEST_F(ObtainTest, PermanentAndPageBoundAreRegisteredWhenAbsentAndEndAsTheySay)
{
    struct Case {
        Lifetime lifetime;
        Events afterViewModel;  // once the view model went, deletions flushed
        bool registeredAfter;
    };
    for (const Case& c : {Case{Lifetime::permanent, {"dialog.init"}, true},
                          Case{Lifetime::page, {"dialog.init", "dialog.close", "dialog.destroyed"}, false}}) {
        SCOPED_TRACE(int(c.lifetime));
        auto viewModel = std::make_unique<ViewModel<Dialog>>(registry, c.lifetime);
        ASSERT_NE(viewModel->controller.get(), nullptr);
        EXPECT_EQ(viewModel->controller.get(), registry.find<Dialog>()) << "the registry's own instance";
        EXPECT_EQ(QQmlEngine::objectOwnership(viewModel->controller.get()), QQmlEngine::CppOwnership);
        viewModel.reset();
        flushDeletions();
        EXPECT_EQ(events, c.afterViewModel);
        EXPECT_EQ(registry.isRegistered<Dialog>(), c.registeredAfter);
        // A permanent one outlives the route that was current, too.
        registry.removeRouteBound("/home");
        EXPECT_EQ(registry.isRegistered<Dialog>(), c.registeredAfter);
        registry.clear();
        events.clear();
    }
}

TEST_F(ObtainTest, ObtainingTwiceGivesTheSameInstance)
{
    for (Lifetime lifetime : {Lifetime::permanent, Lifetime::page, Lifetime::registeredElsewhere}) {
        SCOPED_TRACE(int(lifetime));
        Dialog& existing = registry.put(std::make_unique<Dialog>());
        ViewModel<Dialog> first(registry, lifetime);
        ViewModel<Dialog> second(registry, lifetime);
        EXPECT_EQ(first.controller.get(), &existing);
        EXPECT_EQ(second.controller.get(), &existing);
        registry.clear();
    }
    ViewModel<Panel> first(registry, Lifetime::page);
    ViewModel<Panel> second(registry, Lifetime::page);
    EXPECT_EQ(second.controller.get(), first.controller.get());
    EXPECT_EQ(events,
              (Events{"dialog.init", "dialog.close", "dialog.destroyed", "dialog.init", "dialog.close",
                      "dialog.destroyed", "dialog.init", "dialog.close", "dialog.destroyed", "panel.init"}))
        << "one registration, never a second copy";
}

TEST_F(ObtainTest, APageBoundControllerClosesWithItsViewModelAndIsDeletedLater)
{
    auto viewModel = std::make_unique<ViewModel<Dialog>>(registry, Lifetime::page);
    Dialog* dialog = viewModel->controller.get();
    const LifeToken::Watch watch = dialog->lifetime().watch();
    QPointer<Dialog> watched(dialog);
    events.clear();

    viewModel.reset();
    EXPECT_EQ(events, (Events{"dialog.close"}));
    EXPECT_TRUE(watch.expired()) << "work resuming before the deletion stops";
    EXPECT_FALSE(registry.isRegistered<Dialog>());
    EXPECT_FALSE(watched.isNull()) << "released with deleteLater(), not at once";
    flushDeletions();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(events, (Events{"dialog.close", "dialog.destroyed"}));
}

TEST_F(ObtainTest, TheRefReadsNullBeforeTheRemovedControllerIsDeleted)
{
    for (Lifetime lifetime : {Lifetime::permanent, Lifetime::page, Lifetime::registeredElsewhere}) {
        SCOPED_TRACE(int(lifetime));
        if (lifetime == Lifetime::registeredElsewhere)
            registry.put(std::make_unique<Dialog>());
        ViewModel<Dialog> viewModel(registry, lifetime);
        QPointer<Dialog> watched(viewModel.controller.get());
        ASSERT_FALSE(watched.isNull());
        bool nullWhileAlive = false;
        QObject::connect(watched.data(), &QObject::destroyed,
                         [&] { nullWhileAlive = viewModel.controller.get() == nullptr; });

        registry.remove<Dialog>();
        EXPECT_EQ(viewModel.controller.get(), nullptr);
        EXPECT_EQ(viewModel.changes, 1) << "the view model was told, so its bindings re-read";
        EXPECT_FALSE(watched.isNull());
        flushDeletions();
        EXPECT_TRUE(watched.isNull());
        EXPECT_TRUE(nullWhileAlive);
    }
}

TEST_F(ObtainTest, AControllerRegisteredElsewhereIsOnlyReadAndFollowed)
{
    ViewModel<Dialog> viewModel(registry, Lifetime::registeredElsewhere);
    EXPECT_EQ(viewModel.controller.get(), nullptr);
    EXPECT_FALSE(registry.isRegistered<Dialog>()) << "the page never registers it";

    // Its route's bring-up registers it after the page was made.
    Dialog& dialog = registry.put(std::make_unique<Dialog>());
    EXPECT_EQ(viewModel.controller.get(), &dialog);
    EXPECT_EQ(viewModel.changes, 1);
    put<Settings>("settings");
    EXPECT_EQ(viewModel.changes, 1) << "other registrations do not concern it";

    {
        ViewModel<Dialog> leaving(registry, Lifetime::registeredElsewhere);
    }
    EXPECT_TRUE(registry.isRegistered<Dialog>()) << "its owner, not the page, removes it";

    // A controller that only its owner can make is never made by a page.
    EXPECT_THROW(ViewModel<Touch>(registry, Lifetime::permanent), std::logic_error);
    EXPECT_FALSE(registry.isRegistered<Touch>());
}

TEST_F(ObtainTest, AViewModelThatOutlivesItsRegistryLeavesItAlone)
{
    auto scoped = std::make_unique<ControllerRegistry>();
    ViewModel<Dialog> viewModel(*scoped, Lifetime::page);
    scoped.reset();  // closes and deletes everything at once
    EXPECT_EQ(viewModel.controller.get(), nullptr);
    EXPECT_EQ(events, (Events{"dialog.init", "dialog.close", "dialog.destroyed"}));
}

}  // namespace
}  // namespace tavrix
