#include "App/core/scheduler.h"
#include "App/touch/touch_console.h"
#include "tests/support/virtual_scheduler.h"

#include <gtest/gtest.h>

using namespace tavrix;

namespace {

TEST(TouchConsole, StampIsTheTimeOfDayToTheMillisecondAcrossSecondsAndMidnight)
{
    VirtualScheduler clock(QDateTime(QDate(2026, 1, 1), QTime(23, 59, 59, 7)));
    TouchConsole console(clock);
    std::vector<QString> lines;
    Console::setSink([&](const QString& line) { lines.push_back(line); });

    EXPECT_EQ(console.timestamp(), QStringLiteral("23:59:59.007"));
    clock.advance(992);
    EXPECT_EQ(console.timestamp(), QStringLiteral("23:59:59.999"));
    clock.advance(1);
    EXPECT_EQ(console.timestamp(), QStringLiteral("00:00:00.000"));
    clock.advance(3600 * 1000 + 61 * 1000 + 5);
    console.stamped("🔌", QStringLiteral("开始断开HID设备连接..."));
    console.stamped("", QStringLiteral("触摸点1: (1, 2)"));
    console.plain(QStringLiteral("plain"));
    Console::setSink({});

    EXPECT_EQ(lines,
              (std::vector<QString>{QStringLiteral("🔌 [01:01:01.005] 开始断开HID设备连接..."),
                                    QStringLiteral("[01:01:01.005] 触摸点1: (1, 2)"), QStringLiteral("plain")}));
}

}  // namespace
