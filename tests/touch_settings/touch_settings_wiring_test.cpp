// The page's settings reach the touch service that recognises the gestures:
// what is saved is in force from the start, and a change made on the page
// turns the next scroll without a reconnect.

#include "App/app/modules/touch_settings/touch_settings_controller.h"
#include "App/app/modules/touch_settings/touch_settings_wiring.h"
#include "App/touch/gesture_setting_fields.h"
#include "App/utils/preferences_store.h"
#include "tests/touch/touch_rig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

using namespace tavrix;
using namespace tavrix::test;

namespace {

class SettingsOnTheTouchService : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(rig.startConnected());
    }
    void save(const QJsonObject& values)
    {
        QSaveFile file(dir.filePath("preferences.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(values).toJson());
        ASSERT_TRUE(file.commit());
    }
    void connect()
    {
        store = std::make_unique<PreferencesStore>(dir.filePath("preferences.json"));
        settings = std::make_unique<TouchSettingsController>(false, store.get());
        connectGestureSettings(*settings, *rig.controller);
    }
    // Two fingers moving 40 units up, starting at `at`; the wheel's step.
    double scrollUpStep(int64_t at)
    {
        const size_t before = rig.plugin.named("scrollWheel").size();
        rig.at(at, Report::touches({{1000, 1000}, {1100, 1000}}));
        rig.at(at + 10, Report::touches({{1000, 960}, {1100, 960}}));
        rig.at(at + 20, Report::none());
        const auto scrolls = rig.plugin.named("scrollWheel");
        EXPECT_EQ(scrolls.size(), before + 1);
        return scrolls.size() > before ? scrolls.back().real("deltaY") : 0.0;
    }

    QTemporaryDir dir;
    TouchRig rig;
    std::unique_ptr<PreferencesStore> store;
    std::unique_ptr<TouchSettingsController> settings;
};

TEST_F(SettingsOnTheTouchService, WhatIsSavedIsInForceFromTheStart)
{
    save({{"touchNaturalScroll", true}, {"touchScrollSpeed", 0.5}});
    connect();
    EXPECT_DOUBLE_EQ(scrollUpStep(100), -100.0);
}

TEST_F(SettingsOnTheTouchService, AChangeOnThePageTurnsTheNextScrollWithoutReconnecting)
{
    connect();
    EXPECT_DOUBLE_EQ(scrollUpStep(100), 200.0) << "today's direction by default";
    ASSERT_TRUE(settings->change(*gesture::fieldNamed(QStringLiteral("natural-scroll")), true));
    EXPECT_DOUBLE_EQ(scrollUpStep(1000), -200.0);
    ASSERT_TRUE(settings->change(*gesture::fieldNamed(QStringLiteral("two-finger-scroll")), false));
    rig.at(2000, Report::touches({{1000, 1000}, {1100, 1000}}));
    rig.at(2010, Report::touches({{1000, 960}, {1100, 960}}));
    EXPECT_EQ(rig.plugin.named("scrollWheel").size(), 2u) << "the family switched off scrolls no more";
    EXPECT_TRUE(rig.controller->isConnected());
}

}  // namespace
