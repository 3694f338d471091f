#include "App/app/services/display_settings_controller.h"
#include "App/core/controller_registry.h"
#include "App/home_controller.h"
#include "App/utils/log.h"
#include "App/utils/sp.h"
#include "tests/support/virtual_scheduler.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrix {
namespace {

class SwitchPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Sp::setStoreFile(dir.filePath("preferences.json"));
        ASSERT_TRUE(QDir().mkpath(dir.filePath("log")));
        Log::initFileLog(dir.filePath("log"));
    }
    void TearDown() override
    {
        registry.clear();
        clock.runUntilIdle();
        Log::shutdown();
    }

    // How many refreshes of the monitor settings have started so far.
    int refreshes()
    {
        Log::flush();
        QFile file(dir.filePath("log/log_0.log"));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return QString::fromUtf8(file.readAll()).count(QStringLiteral("🔄 手动刷新所有设置"));
    }

    QTemporaryDir dir;
    VirtualScheduler clock;
    ControllerRegistry registry;
};

TEST_F(SwitchPageTest, MonitorSettingsTwiceWithinASecondRefreshesASecondAfterEachSwitch)
{
    registry.put(std::make_unique<DisplaySettingsController>(clock), true);
    clock.runUntilIdle();
    HomeController home(registry, clock);
    QSignalSpy notified(&home, &Controller::notify);
    const int before = refreshes();

    home.switchPage(SettingsPageType::display);
    EXPECT_EQ(home.currentPage(), SettingsPageType::display);
    EXPECT_EQ(notified.count(), 1);
    clock.advance(400);
    home.switchPage(1);
    clock.advance(599);
    EXPECT_EQ(refreshes(), before);
    clock.advance(1);
    EXPECT_EQ(refreshes(), before + 1) << "1000 ms after the first switch";
    clock.advance(399);
    EXPECT_EQ(refreshes(), before + 1);
    clock.advance(1);
    EXPECT_EQ(refreshes(), before + 2) << "1000 ms after the second switch";
}

TEST_F(SwitchPageTest, OtherPagesDoNotRefreshAndBadIndexesAreIgnored)
{
    registry.put(std::make_unique<DisplaySettingsController>(clock), true);
    clock.runUntilIdle();
    HomeController home(registry, clock);
    const int before = refreshes();
    home.switchPage(SettingsPageType::other);
    home.switchPage(SettingsPageType::systemDisplay);
    home.switchPage(9);
    home.switchPage(-1);
    EXPECT_EQ(home.currentPage(), SettingsPageType::systemDisplay);
    clock.runUntilIdle();
    EXPECT_EQ(refreshes(), before);
}

TEST_F(SwitchPageTest, ARefreshDueAfterTheOsdControllerWentDoesNothing)
{
    registry.put(std::make_unique<DisplaySettingsController>(clock), true);
    clock.runUntilIdle();
    HomeController home(registry, clock);
    const int before = refreshes();
    home.switchPage(SettingsPageType::display);
    registry.remove<DisplaySettingsController>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clock.advance(1000);
    EXPECT_EQ(refreshes(), before);
    EXPECT_EQ(home.currentPage(), SettingsPageType::display);
}

}  // namespace
}  // namespace tavrix
