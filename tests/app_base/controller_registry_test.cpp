#include "App/core/controller_registry.h"

#include <QCoreApplication>
#include <QEvent>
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

}  // namespace
}  // namespace tavrix
