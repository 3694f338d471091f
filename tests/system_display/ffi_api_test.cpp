// The display tool driven as child processes (a recording stand-in script
// beside a fake executable), verification after 500 ms of virtual time, and
// the system display functions bound from a library by name.

#include "App/core/console.h"
#include "App/display_tool/ffi_api.h"
#include "tests/system_display/task_pump.h"
#include "tests/support/virtual_scheduler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;

namespace {

const char* const kScript = R"(#!/bin/sh
dir=$(dirname "$0")
for a in "$@"; do printf '%s\t' "$a"; done >> "$dir/calls.log"
printf '\n' >> "$dir/calls.log"
if [ "$1" = list ]; then
  cat "$dir/list.txt"
  exit $(cat "$dir/list_exit" 2>/dev/null || echo 0)
fi
[ -f "$dir/set_stderr" ] && cat "$dir/set_stderr" >&2
exit $(cat "$dir/set_exit" 2>/dev/null || echo 0)
)";

// Display 2 of the simulated desktop (the libraries run TAVRIX_PLATFORM=sim).
const char* const kListing = "Persistent screen id: 1EE44140-00000001\n"
                             "Contextual screen id: 2\n"
                             "Resolution: 1920x1200\n"
                             "Hertz: 60\n"
                             "Color Depth: 8\n"
                             "Scaling: off\n"
                             "Origin: (1440,0)\n"
                             "Rotation: 0\n"
                             "Enabled: true\n"
                             "Resolutions for rotation 0:\n"
                             "  mode 0: res:1920x1200 hz:60 color_depth:8 <-- current mode\n"
                             "  mode 1: res:1920x1080 hz:60 color_depth:8\n"
                             "  mode 2: res:960x600 hz:60 color_depth:8 scaling:on\n";

class FfiApiTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString macos;
    VirtualScheduler clock;
    display_tool::DisplayServices services{QStringLiteral(TAVRIX_DISPLAY_SERVICES_LIB),
                                           QStringLiteral(TAVRIX_DISPLAY_SERVICES_LIB)};
    std::unique_ptr<FfiApi> api;
    std::vector<QString> console;
    Console::Sink previous;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        macos = dir.filePath("TAVRIX.app/Contents/MacOS");
        ASSERT_TRUE(QDir().mkpath(macos));
        write("displayplacer", kScript);
        QFile::setPermissions(macos + "/displayplacer", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write("list.txt", kListing);
        api = std::make_unique<FfiApi>(clock, services, macos + "/TAVRIX");
        previous = Console::setSink([this](const QString& line) { console.push_back(line); });
    }
    void TearDown() override { Console::setSink(previous); }

    void write(const QString& name, const QByteArray& content)
    {
        QFile file(macos + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Each tool run's arguments.
    std::vector<QStringList> calls() const
    {
        QFile file(macos + "/calls.log");
        std::vector<QStringList> result;
        if (!file.open(QIODevice::ReadOnly))
            return result;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            QStringList args = QString::fromUtf8(line).split('\t');
            args.removeLast();  // after the last tab
            result.push_back(args);
        }
        return result;
    }

    bool printed(const QString& fragment) const
    {
        return std::any_of(console.begin(), console.end(), [&](const QString& l) { return l.contains(fragment); });
    }

    bool run(QCoro::Task<bool> task)
    {
        std::optional<bool> result;
        auto holder = storeResult(std::move(task), &result);
        pumpUntil(clock, [&] { return result.has_value(); });
        return result.value_or(false);
    }
};

TEST_F(FfiApiTest, ResolutionIsSetWithOneArgumentAfterTwoListings)
{
    EXPECT_TRUE(run(api->ffiSetDisplayResolution(2, 1920, 1080, 59.94)));
    const auto runs = calls();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], QStringList{"list"});
    EXPECT_EQ(runs[1], QStringList{"list"}) << "the scaling check lists again";
    EXPECT_EQ(runs[2],
              QStringList{"id:1EE44140-00000001 res:1920x1080 hz:60 color_depth:8 enabled:true scaling:off "
                          "origin:(1440,0) degree:0"});
    EXPECT_TRUE(printed("⚠️ 分辨率 1920x1080 不支持 Scaling，将使用 scaling:off"));
    EXPECT_TRUE(printed("✅ 分辨率设置成功"));
}

TEST_F(FfiApiTest, ExitCodesDecideWithoutOrWithVerification)
{
    struct Case {
        const char* exit;
        const char* stderrText;
        int64_t width, height;
        bool expected;
        bool verified;
    };
    const Case cases[] = {
        {"1", "", 1920, 1080, true, false},                                        // 1 counts as success
        {"2", "could not find res:1920x1200 for screen", 1920, 1200, true, true},  // sim display 2 is 1920x1200
        {"2", "could not find res:1920x1080 for screen", 1920, 1080, false, true},
        {"2", "Screen ID 1EE4 could not find a connected screen", 1920, 1200, true, true},
        {"3", "the system refused", 1920, 1200, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.exit) + " " + c.stderrText);
        write("set_exit", c.exit);
        write("set_stderr", c.stderrText);
        std::optional<bool> result;
        auto holder = storeResult(api->setDisplayResolution(2, c.width, c.height, 60.0), &result);
        pumpUntil(clock, [&] { return result.has_value() || clock.pendingCount() > 0; });
        if (!c.verified) {
            EXPECT_EQ(result, c.expected);
            EXPECT_EQ(clock.pendingCount(), 0u) << "no wait without verification";
            continue;
        }
        ASSERT_FALSE(result.has_value());
        EXPECT_TRUE(printed("⚠️ displayplacer 命令格式问题，但分辨率可能已成功"));
        clock.advance(499);
        EXPECT_FALSE(result.has_value()) << "still waiting at 499 ms";
        clock.advance(1);
        pumpUntil(clock, [&] { return result.has_value(); });
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(FfiApiTest, FailingListingOrUnknownDisplayGivesFalse)
{
    write("list_exit", "1");
    EXPECT_FALSE(run(api->setDisplayResolution(2, 1920, 1080, 60)));
    EXPECT_TRUE(printed("❌ 无法获取显示器配置"));
    write("list_exit", "0");
    EXPECT_FALSE(run(api->setDisplayResolution(7, 1920, 1080, 60)));
    EXPECT_TRUE(printed("❌ 无法找到显示器 7 的配置"));
    EXPECT_EQ(calls().size(), 2u) << "no set command was run";
}

TEST_F(FfiApiTest, RotationRunsTheRotationCommandAndVerifiesByListing)
{
    EXPECT_TRUE(run(api->ffiSetDisplayRotation(2, 90)));
    auto runs = calls();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1],
              QStringList{"id:1EE44140-00000001 res:1920x1200 hz:60 color_depth:8 enabled:true scaling:off "
                          "origin:(1440,0) degree:90"});

    // An unclear answer: the listing after 500 ms still shows rotation 0.
    write("set_exit", "2");
    write("set_stderr", "could not find res:1920x1200");
    std::optional<bool> result;
    auto holder = storeResult(api->setDisplayRotation(2, 90), &result);
    pumpUntil(clock, [&] { return result.has_value() || clock.pendingCount() > 0; });
    ASSERT_FALSE(result.has_value());
    clock.advance(500);
    pumpUntil(clock, [&] { return result.has_value(); });
    EXPECT_EQ(result, false);
    EXPECT_TRUE(printed("❌ 旋转验证失败"));
    EXPECT_EQ(calls().size(), 5u) << "list, set, then the verification's list";
}

TEST_F(FfiApiTest, InvalidAngleIsRefusedBeforeAnyToolRun)
{
    EXPECT_FALSE(run(api->setDisplayRotation(2, 45)));
    EXPECT_TRUE(printed("❌ 无效角度，只支持 0, 90, 180, 270"));
    EXPECT_TRUE(calls().empty());
}

TEST_F(FfiApiTest, AnExecutableNotNamedTavrixFindsNoToolAndRunsNothing)
{
    FfiApi other(clock, services, macos + "/tavrix-dev");
    EXPECT_EQ(other.displayPlacerPath(), macos + "/tavrix-dev/Contents/MacOS/displayplacer");
    EXPECT_FALSE(run(other.setDisplayResolution(2, 1920, 1080, 60)));
    EXPECT_FALSE(run(other.setDisplayRotation(2, 90)));
    EXPECT_TRUE(printed("❌ displayplacer 工具不可用: 文件不存在 "));
    EXPECT_TRUE(calls().empty());
}

TEST_F(FfiApiTest, DisplayInfoFromTheBoundSystemFunctions)
{
    std::optional<std::vector<DisplayInfo>> displays;
    auto holder = storeResult(api->getDisplayInfo(), &displays);
    pumpUntil(clock, [&] { return displays.has_value(); });
    ASSERT_TRUE(displays);
    ASSERT_EQ(displays->size(), 2u);
    const DisplayInfo& main = displays->at(0);
    EXPECT_EQ(main.displayId, 1);
    EXPECT_TRUE(main.isMain);
    EXPECT_EQ(main.vendorId, 1552);
    const DisplayInfo& touch = displays->at(1);
    EXPECT_EQ(touch.displayId, 2);
    EXPECT_FALSE(touch.isMain);
    EXPECT_EQ(touch.x, 1440);
    EXPECT_EQ(touch.y, 0);
    EXPECT_EQ(touch.width, 1920);
    EXPECT_EQ(touch.height, 1200);
    EXPECT_EQ(touch.vendorId, 0x1EE4);
    EXPECT_EQ(touch.productId, 0x4140);
    EXPECT_EQ(touch.displayName, "");
    EXPECT_TRUE(api->checkAccessibilityPermission()) << "the simulated desktop trusts the process";
}

TEST_F(FfiApiTest, MissingLibraryOrFunctionsAreLoggedFailuresNotCrashes)
{
    for (const QString& path :
         {QStringLiteral("/nonexistent/libtavrix_display_services.so"), QStringLiteral(TAVRIX_APP_LIB)}) {
        SCOPED_TRACE(path.toStdString());
        display_tool::DisplayServices missing(path, path);
        FfiApi broken(clock, missing, macos + "/TAVRIX");
        std::optional<std::vector<DisplayInfo>> displays;
        auto holder = storeResult(broken.getDisplayInfo(), &displays);
        pumpUntil(clock, [&] { return displays.has_value(); });
        ASSERT_TRUE(displays);
        EXPECT_TRUE(displays->empty());
        EXPECT_FALSE(broken.checkAccessibilityPermission());
        EXPECT_FALSE(run(broken.setDisplayRotation(2, 90))) << "bounds cannot be read";
        EXPECT_TRUE(printed("❌ 设置显示器旋转时出错: "));
    }
}

}  // namespace
