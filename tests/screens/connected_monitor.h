#pragma once
// An OSD settings controller talking to a fake monitor in virtual time, with
// its start-up sync finished and the writes it made cleared.

#include "App/app/services/display_settings_controller.h"
#include "App/hid/hid_platform.h"
#include "App/utils/sp.h"
#include "tests/osd/fake_monitor.h"
#include "tests/support/virtual_scheduler.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrix::test {

class ConnectedMonitorTest : public testing::Test {
protected:
    static constexpr int64_t kStartUpMs = 7000;

    QTemporaryDir dir;
    FakeHid hid;
    VirtualScheduler clock;
    std::unique_ptr<FakeMonitor> monitor;
    std::unique_ptr<DisplaySettingsController> osd;

    // `osdOpens` false: the interface is found but will not open.
    void connect(bool osdOpens = true)
    {
        ASSERT_TRUE(dir.isValid());
        Sp::setStoreFile(dir.filePath(QStringLiteral("preferences.json")));
        HidPlatform::setInstance(std::make_unique<HidPluginMacOS>(hid.api()));
        monitor = std::make_unique<FakeMonitor>(hid, clock, osdOpens);
        osd = std::make_unique<DisplaySettingsController>(clock);
        auto task = osd->initialize();
        clock.advance(kStartUpMs);
        monitor->writes.clear();
    }

    void SetUp() override { connect(); }

    void TearDown() override
    {
        osd.reset();
        clock.advance(10000);
        HidPlatform::setInstance(nullptr);
    }

    // The set reports written for one setting code, as the value byte.
    std::vector<uint8_t> setValues(osd::Code code) const
    {
        std::vector<uint8_t> values;
        for (const auto& write : monitor->writes) {
            if (write.bytes.size() == 7 && write.bytes[2] == 0x2A && write.bytes[3] == uint8_t(code))
                values.push_back(write.bytes[5]);
        }
        return values;
    }

    // Sets a field as if the monitor had answered a query for it.
    void monitorAnswers(osd::Code code, uint8_t deviceValue)
    {
        const std::vector<uint8_t> report{0x6A, 0x2C, uint8_t(code), deviceValue};
        osd->parseOSDResponse(report);
    }
};

}  // namespace tavrix::test
