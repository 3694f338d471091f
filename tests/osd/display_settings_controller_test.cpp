#include "App/app/services/display_settings_controller.h"
#include "App/hid/hid_platform.h"
#include "App/utils/log.h"
#include "App/utils/sp.h"
#include "tests/osd/fake_monitor.h"
#include "tests/support/virtual_scheduler.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace tavrix;
using namespace tavrix::display;
using tavrix::test::FakeHid;
using tavrix::test::FakeMonitor;
using Bytes = std::vector<uint8_t>;

namespace {

template <typename T>
T stored(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

class ControllerTest : public testing::Test {
protected:
    QTemporaryDir dir;
    FakeHid hid;
    VirtualScheduler clock;
    std::unique_ptr<DisplaySettingsController> controller;
    int notifications = 0;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Sp::setStoreFile(dir.filePath(QStringLiteral("preferences.json")));
        HidPlatform::setInstance(std::make_unique<HidPluginMacOS>(hid.api()));
        recreateController();
    }

    void TearDown() override
    {
        controller.reset();
        clock.advance(10000);  // lets flows still waiting find the controller gone
        HidPlatform::setInstance(nullptr);
    }

    void recreateController()
    {
        controller = std::make_unique<DisplaySettingsController>(clock);
        QObject::connect(controller.get(), &Controller::notify, [this] { ++notifications; });
    }

    // Runs initialize to its end in virtual time and returns its result.
    bool initialize(int64_t runForMs = 0)
    {
        std::optional<bool> result;
        auto task = controller->initialize().then([&](bool ok) { result = ok; });
        clock.advance(runForMs);
        EXPECT_TRUE(result.has_value());
        return result.value_or(false);
    }

    void report(Bytes bytes) { controller->parseOSDResponse(bytes); }
};

// A controller whose OSD interface is open, with the start-up sync finished.
class ConnectedControllerTest : public ControllerTest {
protected:
    std::unique_ptr<FakeMonitor> monitor;

    void SetUp() override
    {
        ControllerTest::SetUp();
        monitor = std::make_unique<FakeMonitor>(hid, clock);
        ASSERT_TRUE(initialize(7000));
        ASSERT_TRUE(controller->checkAvailability());
        monitor->writes.clear();
        notifications = 0;
    }

    std::vector<Bytes> writtenBytes() const
    {
        std::vector<Bytes> all;
        for (const auto& write : monitor->writes)
            all.push_back(write.bytes);
        return all;
    }
};

}  // namespace

TEST_F(ControllerTest, DefaultsWithEmptyStoreAndNoMonitor)
{
    EXPECT_TRUE(initialize());

    EXPECT_EQ(controller->brightness(), 50);
    EXPECT_EQ(controller->contrast(), 50);
    EXPECT_EQ(controller->sharpness(), 2);
    EXPECT_EQ(controller->blueLightFilter(), 2);
    EXPECT_EQ(controller->colorMode(), ColorMode::custom);
    EXPECT_EQ(controller->redLevel(), 50.0);
    EXPECT_EQ(controller->greenLevel(), 50.0);
    EXPECT_EQ(controller->blueLevel(), 50.0);
    EXPECT_EQ(controller->sceneMode(), SceneMode::standard);
    EXPECT_EQ(controller->aspectRatio(), AspectRatioType::widescreen);
    EXPECT_EQ(controller->hdrMode(), HDRMode::auto_);
    EXPECT_EQ(controller->gravitySensor(), GravitySensor::on);
    EXPECT_EQ(controller->dcrMode(), DCRMode::off);
    EXPECT_EQ(controller->volume(), 50);
    EXPECT_FALSE(controller->isMuted());
    EXPECT_EQ(controller->languageCode(), 0);
    EXPECT_FALSE(controller->isDisplayAdjustmentEnabled());
    EXPECT_FALSE(controller->checkAvailability());
    EXPECT_EQ(clock.pendingCount(), 0u);  // no read loop, no sync
    EXPECT_TRUE(hid.writes.empty());
    EXPECT_EQ(controller->property("hdrMode").value<HDRMode>(), HDRMode::auto_);
}

TEST_F(ControllerTest, CachedEnumerationIndexesOutsideTheirRangeAreIgnored)
{
    struct Case {
        int64_t sceneIndex;
        SceneMode expectScene;
        int64_t colorIndex;
        ColorMode expectColor;
    };
    for (auto c :
         {Case{6, SceneMode::standard, 0, ColorMode::srgb}, Case{7, SceneMode::standard, 2, ColorMode::cool},
          Case{5, SceneMode::pcm, 4, ColorMode::custom}, Case{-1, SceneMode::standard, 3, ColorMode::custom}}) {
        ASSERT_TRUE(stored(Sp::setInt(PrefKeys::displaySceneMode, c.sceneIndex)));
        ASSERT_TRUE(stored(Sp::setInt(PrefKeys::displayColorMode, c.colorIndex)));
        recreateController();
        auto task = controller->loadAllSettingsFromCache();
        EXPECT_EQ(controller->sceneMode(), c.expectScene) << c.sceneIndex;
        EXPECT_EQ(controller->colorMode(), c.expectColor) << c.colorIndex;
    }
}

TEST_F(ControllerTest, CacheRoundTripKeepsEveryValueAndTheirEntryTypes)
{
    controller->updateRedLevel(33.3);
    controller->updateBrightness(81);
    controller->updateMute(true);
    controller->updateHDRMode(HDRMode::off);
    controller->updateAspectRatio(AspectRatioType::sixteenNine);
    EXPECT_EQ(stored(Sp::getString(PrefKeys::displayRedLevel)), QStringLiteral("33.3"));
    EXPECT_EQ(stored(Sp::getBool(PrefKeys::displayIsMuted)), true);
    EXPECT_EQ(stored(Sp::getInt(PrefKeys::displayHdrMode)), 2);

    recreateController();
    notifications = 0;
    auto task = controller->loadAllSettingsFromCache();

    EXPECT_EQ(controller->redLevel(), 33.3);
    EXPECT_EQ(controller->brightness(), 81);
    EXPECT_TRUE(controller->isMuted());
    EXPECT_EQ(controller->hdrMode(), HDRMode::off);
    EXPECT_EQ(controller->aspectRatio(), AspectRatioType::sixteenNine);
    EXPECT_TRUE(controller->isDisplayAdjustmentEnabled());
    EXPECT_EQ(notifications, 1);
}

TEST_F(ControllerTest, UnparsableCachedGainsAndWrongTypesKeepTheCurrentValue)
{
    ASSERT_TRUE(stored(Sp::setString(PrefKeys::displayRedLevel, QStringLiteral("abc"))));
    ASSERT_TRUE(stored(Sp::setString(PrefKeys::displayGreenLevel, QStringLiteral("nan"))));
    ASSERT_TRUE(stored(Sp::setString(PrefKeys::displayBrightness, QStringLiteral("70"))));
    ASSERT_TRUE(stored(Sp::setInt(PrefKeys::displayVolume, int64_t(1) << 40)));
    ASSERT_TRUE(stored(Sp::setString(PrefKeys::displayBlueLevel, QStringLiteral("12.5"))));
    auto task = controller->loadAllSettingsFromCache();
    EXPECT_EQ(controller->redLevel(), 50.0);
    EXPECT_EQ(controller->greenLevel(), 50.0);
    EXPECT_EQ(controller->brightness(), 50);
    EXPECT_EQ(controller->volume(), 50);
    EXPECT_EQ(controller->blueLevel(), 12.5);
}

TEST_F(ControllerTest, SyncRewritesTheCacheAfter5100MsEvenWithoutAMonitor)
{
    controller->updateBrightness(64);  // reaches the cache at once
    ASSERT_TRUE(stored(Sp::setInt(PrefKeys::displayBrightness, 10)));

    auto task = controller->refreshAllSettings();
    clock.advance(5099);
    EXPECT_EQ(stored(Sp::getInt(PrefKeys::displayBrightness)), 10);
    EXPECT_FALSE(stored(Sp::getInt(PrefKeys::displayLanguageCode)).has_value());
    clock.advance(1);
    EXPECT_EQ(stored(Sp::getInt(PrefKeys::displayBrightness)), 64);
    EXPECT_EQ(stored(Sp::getInt(PrefKeys::displayLanguageCode)), 0);
    EXPECT_EQ(stored(Sp::getInt(PrefKeys::displayGravitySensor)), 0);
    EXPECT_TRUE(hid.writes.empty());
}

TEST_F(ControllerTest, InterfaceThatWillNotOpenStillTakesChangesWithoutWriting)
{
    FakeMonitor monitor(hid, clock, /*osdOpens=*/false);
    EXPECT_TRUE(initialize(50));

    EXPECT_FALSE(controller->isOsdInitialized());
    EXPECT_FALSE(controller->checkAvailability());
    EXPECT_EQ(hid.openPathCalls, (std::vector<std::string>{test::kOsdPath}));
    EXPECT_EQ(hid.openByIdsCalls.size(), 1u);
    EXPECT_TRUE(hid.readLengths.empty());  // the stream failed instead of reading

    controller->updateBrightness(70);
    auto task = controller->queryAllOSDSettings();
    clock.advance(10000);
    EXPECT_EQ(controller->brightness(), 70);
    EXPECT_EQ(stored(Sp::getInt(PrefKeys::displayBrightness)), 70);
    EXPECT_TRUE(hid.writes.empty());
}

TEST_F(ConnectedControllerTest, OnlyTheVendorDefinedInterfaceIsOpened)
{
    EXPECT_EQ(hid.openPathCalls, (std::vector<std::string>{test::kOsdPath}));
    EXPECT_TRUE(hid.openByIdsCalls.empty());
    EXPECT_EQ(hid.readLengths.front(), 64u);
}

TEST_F(ConnectedControllerTest, StartUpQueriesEverySettingInOrderAndPace)
{
    // Re-run the start-up of a fresh controller while recording the writes.
    controller.reset();
    recreateController();
    monitor->writes.clear();
    const int64_t start = clock.nowMs();
    monitor->values = {{0x01, 80}, {0x05, 2}, {0x06, 255}, {0x0E, 150}, {0x0F, 1}, {0x04, 3}, {0x10, 7}};
    ASSERT_TRUE(initialize(7000));

    const std::vector<uint8_t> order{0x0E, 0x0F, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                                     0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x10};
    EXPECT_EQ(monitor->queriedCodes(), order);
    ASSERT_EQ(monitor->writes.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(monitor->writes[i].atMs - start, 1100 + 20 * static_cast<int64_t>(i)) << i;

    EXPECT_EQ(controller->brightness(), 80);
    EXPECT_EQ(controller->colorMode(), ColorMode::warm);
    EXPECT_EQ(controller->redLevel(), 100.0);
    EXPECT_EQ(controller->volume(), 50);
    EXPECT_TRUE(controller->isMuted());
    EXPECT_EQ(controller->blueLightFilter(), 75);
    EXPECT_EQ(controller->languageCode(), 7);
    EXPECT_EQ(stored(Sp::getInt(PrefKeys::displayBrightness)), 80);
    EXPECT_EQ(stored(Sp::getString(PrefKeys::displayRedLevel)), QStringLiteral("100.0"));
}

TEST_F(ConnectedControllerTest, SetOperationsWriteTheExactReports)
{
    controller->updateBrightness(75);
    controller->resetOSDMenu();
    controller->updateRedLevel(50.0);
    controller->updateBlueLightFilter(12);
    controller->updateBlueLightFilter(13);
    controller->updateVolume(130);
    controller->updateBrightness(-5);
    controller->queryOSDSetting(osd::Code::brightness);

    EXPECT_EQ(writtenBytes(),
              (std::vector<Bytes>{
                  {0x00, 0x6A, 0x2A, 0x01, 0x02, 0x4B, 0x00},
                  {0x00, 0x6A, 0x2A, 0x0D, 0x02, 0x01, 0x00},
                  {0x00, 0x6A, 0x2A, 0x06, 0x02, 0x80, 0x00},
                  {0x00, 0x6A, 0x2A, 0x04, 0x02, 0x00, 0x00},
                  {0x00, 0x6A, 0x2A, 0x04, 0x02, 0x01, 0x00},
                  {0x00, 0x6A, 0x2A, 0x0E, 0x02, 0x64, 0x00},
                  {0x00, 0x6A, 0x2A, 0x01, 0x02, 0x00, 0x00},
                  {0x00, 0x6A, 0x2C, 0x01, 0x04},
              }));
    EXPECT_EQ(controller->volume(), 100);
    EXPECT_EQ(controller->brightness(), 0);
    EXPECT_EQ(stored(Sp::getInt(PrefKeys::displayVolume)), 100);
    EXPECT_EQ(stored(Sp::getInt(PrefKeys::displayBlueLightFilter)), 13);
    EXPECT_EQ(notifications, 6);
}

TEST_F(ConnectedControllerTest, ResponsesUpdateStateAndNotifyOnce)
{
    report({0x6A, 0x2C, 0x01});
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(controller->brightness(), 50);

    report({0x6A, 0x2C, 0x01, 80});
    EXPECT_EQ(controller->brightness(), 80);
    EXPECT_EQ(notifications, 1);

    report({0x6A, 0x2C, 0x0D, 1});
    report({0x6A, 0x2C, 0x11, 1});
    EXPECT_EQ(notifications, 3);

    struct Case {
        Bytes bytes;
        const char* property;
        QVariant expect;
    };
    const Case cases[] = {
        {{0, 0, 0x0E, 150}, "volume", 50},
        {{0, 0, 0x0E, 100}, "volume", 100},
        {{0, 0, 0x06, 128}, "redLevel", 50.0},
        {{0, 0, 0x04, 9}, "blueLightFilter", 100},
        {{0, 0, 0x04, 3}, "blueLightFilter", 75},
        {{0, 0, 0x05, 3}, "colorMode", QVariant::fromValue(ColorMode::cool)},
        {{0, 0, 0x05, 4}, "colorMode", QVariant::fromValue(ColorMode::srgb)},
        {{0, 0, 0x09, 9}, "sceneMode", QVariant::fromValue(SceneMode::standard)},
        {{0, 0, 0x0B, 0}, "hdrMode", QVariant::fromValue(HDRMode::off)},
        {{0, 0, 0x0B, 5}, "hdrMode", QVariant::fromValue(HDRMode::auto_)},
        {{0, 0, 0x0A, 1}, "dcrMode", QVariant::fromValue(DCRMode::on)},
        {{0, 0, 0x0C, 7}, "aspectRatio", QVariant::fromValue(AspectRatioType::widescreen)},
        {{0, 0, 0x03, 200}, "sharpness", 4},
        {{0, 0, 0x10, 255}, "languageCode", 255},
    };
    for (const Case& c : cases) {
        report(c.bytes);
        EXPECT_EQ(controller->property(c.property), c.expect) << c.property << " " << int(c.bytes[3]);
    }
    EXPECT_TRUE(writtenBytes().empty());
    EXPECT_FALSE(stored(Sp::getInt(PrefKeys::displayLanguageCode)) == 255);  // responses never write the cache
}

TEST_F(ConnectedControllerTest, MovieWhileCustomSendsSceneThenColourAndSavesBoth)
{
    ASSERT_EQ(controller->colorMode(), ColorMode::custom);
    auto task = controller->updateSceneMode(SceneMode::movie);

    EXPECT_EQ(
        writtenBytes(),
        (std::vector<Bytes>{{0x00, 0x6A, 0x2A, 0x09, 0x02, 0x03, 0x00}, {0x00, 0x6A, 0x2A, 0x05, 0x02, 0x02, 0x00}}));
    EXPECT_EQ(controller->colorMode(), ColorMode::warm);
    EXPECT_EQ(stored(Sp::getInt(PrefKeys::displaySceneMode)), 3);
    EXPECT_EQ(stored(Sp::getInt(PrefKeys::displayColorMode)), 1);
    EXPECT_EQ(notifications, 1);

    clock.advance(1099);  // then the refresh re-reads everything
    EXPECT_TRUE(monitor->queriedCodes().empty());
    clock.advance(1);
    EXPECT_EQ(monitor->queriedCodes(), std::vector<uint8_t>{0x0E});
}

TEST_F(ConnectedControllerTest, CouplingSendsOnlyWhatChanges)
{
    report({0, 0, 0x05, 1});  // the monitor says: cool
    ASSERT_EQ(controller->colorMode(), ColorMode::cool);
    auto game = controller->updateSceneMode(SceneMode::game);
    EXPECT_EQ(writtenBytes(), (std::vector<Bytes>{{0x00, 0x6A, 0x2A, 0x09, 0x02, 0x02, 0x00}}));

    monitor->writes.clear();
    auto standard = controller->updateSceneMode(SceneMode::standard);
    EXPECT_EQ(writtenBytes(), (std::vector<Bytes>{{0x00, 0x6A, 0x2A, 0x09, 0x02, 0x00, 0x00}}));
    EXPECT_EQ(controller->colorMode(), ColorMode::cool);
}

TEST_F(ConnectedControllerTest, ColourModeIsRefusedOutsideStandardAndText)
{
    auto game = controller->updateSceneMode(SceneMode::game);
    monitor->writes.clear();
    notifications = 0;

    auto refused = controller->updateColorMode(ColorMode::srgb);
    EXPECT_EQ(controller->colorMode(), ColorMode::cool);
    EXPECT_TRUE(writtenBytes().empty());
    EXPECT_EQ(notifications, 0);

    auto text = controller->updateSceneMode(SceneMode::text);
    monitor->writes.clear();
    auto accepted = controller->updateColorMode(ColorMode::srgb);
    EXPECT_EQ(controller->colorMode(), ColorMode::srgb);
    EXPECT_EQ(writtenBytes(), (std::vector<Bytes>{{0x00, 0x6A, 0x2A, 0x05, 0x02, 0x04, 0x00}}));
    EXPECT_EQ(stored(Sp::getInt(PrefKeys::displayColorMode)), 0);
}

TEST_F(ConnectedControllerTest, CloseStopsTheLoopAndMakesEverythingANoOp)
{
    const size_t readsBefore = hid.readLengths.size();
    controller->onClose();
    clock.advance(1000);

    EXPECT_EQ(hid.readLengths.size(), readsBefore);
    EXPECT_EQ(hid.closedHandles.size(), 1u);
    EXPECT_FALSE(controller->isOsdInitialized());
    controller->updateBrightness(30);
    auto task = controller->queryAllOSDSettings();
    clock.advance(2000);
    EXPECT_TRUE(writtenBytes().empty());
    controller.reset();
    EXPECT_EQ(hid.closedHandles.size(), 1u);
}

TEST_F(ConnectedControllerTest, DestroyingTheControllerMidSyncIsSafe)
{
    auto task = controller->refreshAllSettings();
    clock.advance(1150);
    controller.reset();
    clock.advance(10000);
    EXPECT_EQ(hid.closedHandles.size(), 1u);
    EXPECT_LE(monitor->queriedCodes().size(), 3u);
}

TEST_F(ConnectedControllerTest, UnknownColourModeFallsBackToCoolAndSaysSo)
{
    Log::initFileLog(dir.path());
    report({0, 0, 0x05, 3});
    Log::flush();
    Log::shutdown();

    EXPECT_EQ(controller->colorMode(), ColorMode::cool);
    QFile file(dir.filePath(QStringLiteral("log_0.log")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(log.contains(QStringLiteral("[W] _mapDeviceToColorMode: 未知设备值 3"))) << log.toStdString();
}

// ---- the monitor unplugged and plugged in again ----

class ReplugTest : public ConnectedControllerTest {
protected:
    void unplug()
    {
        m_interfaces = hid.interfaces;
        hid.interfaces.clear();
        hid.openablePaths.clear();
        hid.readResultWhenIdle = -1;
    }
    void plugIn()
    {
        hid.interfaces = m_interfaces;
        hid.openablePaths = {test::kTouchPath, test::kOsdPath};
        hid.readResultWhenIdle = 0;
    }
    int queriesOf(osd::Code code) const
    {
        const auto codes = monitor->queriedCodes();
        return int(std::count(codes.begin(), codes.end(), uint8_t(code)));
    }

private:
    std::vector<test::FakeInterface> m_interfaces;
};

TEST_F(ReplugTest, EndOfStreamClosesTheInterfaceAndRefusesChangesWithoutWriting)
{
    unplug();
    clock.advance(60);  // the next read (every 50 ms) fails: the stream is done
    EXPECT_TRUE(controller->isOsdLost());
    EXPECT_FALSE(controller->isOsdInitialized());
    EXPECT_FALSE(controller->checkAvailability());
    EXPECT_GE(hid.closedHandles.size(), 1u);

    controller->updateBrightness(90);
    EXPECT_TRUE(monitor->writes.empty()) << "nothing reaches a monitor that is gone";
    clock.advance(9000);  // three checks while it is away
    EXPECT_TRUE(controller->isOsdLost());
    EXPECT_TRUE(monitor->writes.empty());
}

TEST_F(ReplugTest, ThePeriodicCheckReopensAndReadsTheSettingsBack)
{
    monitor->values[uint8_t(osd::Code::brightness)] = uint8_t(osd::percentToDevice(40));
    unplug();
    clock.advance(60);
    ASSERT_TRUE(controller->isOsdLost());
    controller->updateBrightness(90);
    plugIn();
    const size_t opensBefore = hid.openPathCalls.size();
    clock.advance(3000);  // the first check after the loss
    EXPECT_FALSE(controller->isOsdLost());
    EXPECT_TRUE(controller->isOsdInitialized());
    EXPECT_EQ(hid.openPathCalls.size(), opensBefore + 1);
    EXPECT_EQ(hid.openPathCalls.back(), test::kOsdPath);

    clock.advance(1500);  // the sync's lead-in and its queries
    EXPECT_EQ(queriesOf(osd::Code::brightness), 1);
    EXPECT_EQ(controller->brightness(), 40);

    monitor->writes.clear();
    controller->updateBrightness(65);
    const auto expected = osd::buildSetReport(uint8_t(osd::Code::brightness), osd::percentToDevice(65));
    ASSERT_EQ(writtenBytes().size(), 1u);
    EXPECT_EQ(writtenBytes()[0], Bytes(expected.begin(), expected.end()));
}

TEST_F(ReplugTest, TheTouchServiceFindingTheMonitorReopensAtOnce)
{
    unplug();
    clock.advance(60);
    plugIn();
    controller->reconnectOsd();
    EXPECT_TRUE(controller->isOsdInitialized());
    EXPECT_FALSE(controller->isOsdLost());
    controller->reconnectOsd();  // already open: nothing more happens
    EXPECT_EQ(std::count(hid.openPathCalls.begin(), hid.openPathCalls.end(), std::string(test::kOsdPath)), 2);
}

TEST_F(ControllerTest, ReconnectBeforeAnyLossDoesNothing)
{
    FakeMonitor monitor(hid, clock);
    controller->reconnectOsd();
    EXPECT_TRUE(hid.openPathCalls.empty());
}

TEST_F(ControllerTest, AFailureInAnyStepOfInitializeTakesTheFailurePath)
{
    FakeMonitor monitor(hid, clock);
    // The interface opens, then the first query of the start-up sync fails.
    hid.onWrite = [](const std::vector<uint8_t>&) { throw std::runtime_error("write exploded"); };
    Log::initFileLog(dir.path());
    EXPECT_FALSE(initialize(7000));

    recreateController();
    controller->onInit();  // nobody waits for this one: the failure must still be handled
    clock.advance(7000);
    Log::flush();
    Log::shutdown();

    QFile file(dir.filePath(QStringLiteral("log_0.log")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    EXPECT_EQ(log.count(QStringLiteral("❌ 初始化HID亮度控制失败: write exploded")), 2) << log.toStdString();
}
