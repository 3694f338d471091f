// The other settings page: factory reset order and failure, the speaker
// controls and the touch function switch.

#include "App/app/modules/other_settings/other_settings_view_model.h"
#include "App/app/services/hid_touch_controller.h"
#include "tests/screens/connected_monitor.h"

#include <gtest/gtest.h>

using namespace tavrix;
using tavrix::test::ConnectedMonitorTest;
using Bytes = std::vector<uint8_t>;

namespace {

const Bytes kResetReport{0x00, 0x6A, 0x2A, 0x0D, 0x02, 0x01, 0x00};

class FactoryResetTest : public ConnectedMonitorTest {
protected:
    std::unique_ptr<OtherSettingsController> controller;
    std::vector<std::string> events;

    void SetUp() override
    {
        ConnectedMonitorTest::SetUp();
        makeController();
    }

    void makeController()
    {
        controller = std::make_unique<OtherSettingsController>(osd.get());
        QObject::connect(controller.get(), &Controller::notify, [this] {
            events.push_back((controller->isFactoryResetDialogOpen() ? "open after " : "closed after ")
                             + std::to_string(monitor->writes.size()) + " writes");
        });
    }

    void TearDown() override
    {
        controller.reset();
        ConnectedMonitorTest::TearDown();
    }
};

TEST_F(FactoryResetTest, ClosesTheDialogThenResetsThenSyncs)
{
    controller->showFactoryResetDialog();
    ASSERT_TRUE(controller->isFactoryResetDialogOpen());

    EXPECT_TRUE(controller->confirmFactoryReset());

    EXPECT_EQ(events, (std::vector<std::string>{"open after 0 writes", "closed after 0 writes"}));
    ASSERT_EQ(monitor->writes.size(), 1u);
    EXPECT_EQ(monitor->writes[0].bytes, kResetReport);

    // The re-read: a 100 ms lead-in, 1 s before the first query, then 20 ms apart.
    clock.advance(1099);
    EXPECT_TRUE(monitor->queriedCodes().empty());
    clock.advance(1);
    EXPECT_EQ(monitor->queriedCodes().size(), 1u);
    clock.advance(280);
    EXPECT_EQ(monitor->queriedCodes().size(), 15u);
}

TEST_F(FactoryResetTest, CancelClosesAndSendsNothing)
{
    controller->showFactoryResetDialog();
    controller->cancelFactoryReset();
    clock.advance(10000);
    EXPECT_FALSE(controller->isFactoryResetDialogOpen());
    EXPECT_TRUE(monitor->writes.empty());
}

TEST_F(FactoryResetTest, AFailedResetWriteClosesTheDialogAndStartsNoSync)
{
    controller.reset();
    TearDown();
    connect(/*osdOpens=*/false);
    makeController();

    controller->showFactoryResetDialog();
    EXPECT_FALSE(controller->confirmFactoryReset());
    clock.advance(10000);

    EXPECT_FALSE(controller->isFactoryResetDialogOpen());
    EXPECT_TRUE(monitor->queriedCodes().empty());
}

class OtherSettingsViewModelTest : public ConnectedMonitorTest {
protected:
    std::unique_ptr<HidTouchController> touch;
    std::unique_ptr<OtherSettingsController> controller;
    std::unique_ptr<OtherSettingsViewModel> model;

    void SetUp() override
    {
        ConnectedMonitorTest::SetUp();
        touch = std::make_unique<HidTouchController>(clock);
        controller = std::make_unique<OtherSettingsController>(osd.get());
        model = std::make_unique<OtherSettingsViewModel>(*osd, *controller, touch.get());
    }

    void TearDown() override
    {
        model.reset();
        controller.reset();
        touch.reset();
        ConnectedMonitorTest::TearDown();
    }
};

TEST_F(OtherSettingsViewModelTest, MuteSendsOneAndLeavesTheVolumeSliderUsable)
{
    model->setMuted(true);
    EXPECT_TRUE(model->isMuted());
    EXPECT_EQ(setValues(osd::Code::isMuted), std::vector<uint8_t>{1});
    EXPECT_TRUE(model->volume()->enabled());

    model->volume()->moveTo(0.42);
    EXPECT_EQ(osd->volume(), 42);
    EXPECT_EQ(model->volume()->valueText(), "42");
    EXPECT_EQ(setValues(osd::Code::volume).size(), 1u);
}

TEST_F(OtherSettingsViewModelTest, TouchSwitchShowsAndSetsTheTouchServiceSetting)
{
    int changes = 0;
    QObject::connect(model.get(), &OtherSettingsViewModel::changed, [&] { ++changes; });
    ASSERT_TRUE(model->touchAvailable());
    ASSERT_TRUE(model->touchEnabled());

    model->setTouchEnabled(false);
    EXPECT_FALSE(touch->autoConnectEnabled());
    EXPECT_FALSE(model->touchEnabled());

    touch->setAutoConnectEnabled(true);
    EXPECT_TRUE(model->touchEnabled());
    EXPECT_EQ(changes, 2);
}

TEST_F(OtherSettingsViewModelTest, WithoutTouchServiceTheSwitchIsInert)
{
    OtherSettingsViewModel inert(*osd, *controller, nullptr);
    EXPECT_FALSE(inert.touchAvailable());
    inert.setTouchEnabled(true);
    EXPECT_FALSE(inert.touchEnabled());
}

}  // namespace
