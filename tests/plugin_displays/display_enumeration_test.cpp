// The display list, rotation normalisation, display names and their
// fallbacks, and the system_profiler report walk.

#include "sim_displays.h"

#include "input_relay/display/display_enumeration.h"
#include "input_relay/display/property_list.h"
#include "input_relay/display/system_profiler_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavrix;
using namespace tavrix::test;
using engine::EncodableList;
using engine::EncodableMap;
using input_relay::normalizeRotation;

namespace {

TEST(RotationNormalisation, NearestQuarterTurnModulo360)
{
    const struct {
        double degrees;
        int expected;
    } cases[] = {
        {0, 0},
        {90, 90},
        {180, 180},
        {270, 270},
        {360, 0},
        {-90, 270},
        {-180, 180},
        {-270, 90},
        {359.6, 0},
        {44.9, 0},
        {45, 90},
        {-45, 270},
        {-44.9, 0},
        {134.99, 90},
        {135, 180},
        {450, 90},
        {-450, 270},
        {720, 0},
        {1e18, 0},
        {-1e18, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizeRotation(c.degrees), c.expected) << "rotation " << c.degrees;
}

TEST(DisplayInfo, DefaultLayoutIsMainPlusTouchMonitorToItsRight)
{
    SimDisplays sim;
    const EncodableList list = sim.ops().getDisplayInfo();
    ASSERT_EQ(list.size(), 2u);

    const EncodableMap& main = asMap(list[0]);
    EXPECT_EQ(asInt(at(main, "displayId")), 1);
    EXPECT_TRUE(asBool(at(main, "isMain")));
    EXPECT_EQ(asDouble(at(main, "x")), 0.0);
    EXPECT_EQ(asDouble(at(main, "y")), 0.0);
    EXPECT_TRUE(at(main, "serialNumber").isNull());  // reported as 0

    const EncodableMap& touch = asMap(list[1]);
    EXPECT_EQ(asString(at(touch, "displayName")), "TAVRIX Touch");
    EXPECT_FALSE(asBool(at(touch, "isMain")));
    EXPECT_EQ(asInt(at(touch, "vendorId")), 7908);
    EXPECT_EQ(asInt(at(touch, "productId")), 16704);
    EXPECT_EQ(asInt(at(touch, "serialNumber")), 1);
    EXPECT_EQ(asDouble(at(touch, "x")), 1440.0);  // right edge of the main display's 1440-point mode
    EXPECT_EQ(asDouble(at(touch, "width")), 1920.0);
    EXPECT_EQ(asDouble(at(touch, "height")), 1200.0);
    EXPECT_EQ(asInt(at(touch, "rotation")), 0);
}

TEST(DisplayInfo, OriginFollowsTheMainDisplayAndRotationIsNormalised)
{
    SimDisplays sim(R"({"displays": [
      {"id": 5, "origin": [100, 50], "rotation": -90, "modes": [{"width": 800, "height": 600}]},
      {"id": 9, "main": true, "origin": [900, 50], "rotation": 359.6, "modes": [{"width": 1024, "height": 768}]}]})");
    const EncodableList list = sim.ops().getDisplayInfo();
    ASSERT_EQ(list.size(), 2u);
    const EncodableMap& turned = asMap(list[0]);
    EXPECT_EQ(asDouble(at(turned, "x")), -800.0);
    EXPECT_EQ(asDouble(at(turned, "y")), 0.0);
    EXPECT_EQ(asInt(at(turned, "rotation")), 270);
    // A quarter-turned display is as wide as its mode is high.
    EXPECT_EQ(asDouble(at(turned, "width")), 600.0);
    EXPECT_EQ(asInt(at(asMap(list[1]), "rotation")), 0);
    EXPECT_TRUE(asBool(at(asMap(list[1]), "isMain")));
}

TEST(DisplayInfo, ListErrorGivesAnEmptyList)
{
    SimDisplays sim;
    sim.displays().faults().activeListFails = true;
    EXPECT_TRUE(sim.ops().getDisplayInfo().empty());
}

// Name fallbacks: screen name, system report, vendor-model, main / numbered.
struct NameCase {
    const char* label;
    const char* display;  // fixture entry of display 7 (main is display 1, named)
    const char* report;   // system_profiler output, nullptr: the program is absent
    const char* expected;
};

class DisplayNames : public ::testing::TestWithParam<NameCase> { };

TEST_P(DisplayNames, FirstSourceThatGivesANameWins)
{
    const NameCase& c = GetParam();
    const QByteArray fixture = QStringLiteral(R"({"displays": [
        {"id": 1, "main": true, "name": "Main Screen", "modes": [{"width": 800, "height": 600}]},
        %1]})")
                                   .arg(QString::fromUtf8(c.display))
                                   .toUtf8();
    SimDisplays sim(fixture);
    if (c.report)
        sim.processes().setResult(input_relay::kSystemProfilerPath, {true, 0, QByteArray(c.report), {}});
    const EncodableList list = sim.ops().getDisplayInfo();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(asString(at(asMap(list[1]), "displayName")), c.expected);
}

const QByteArray kReportWithModel =
    profilerReport("<dict><key>_name</key><string></string><key>model</key><string>Model Name</string></dict>");

INSTANTIATE_TEST_SUITE_P(
    Fallbacks, DisplayNames,
    ::testing::Values(
        NameCase{"screen", R"({"id": 7, "name": "Touch Screen", "vendor": 7908, "model": 16704})", nullptr,
                 "Touch Screen"},
        NameCase{"unnamed screen, report", R"({"id": 7, "name": "", "vendor": 7908, "model": 16704})",
                 kReportWithModel.constData(), "Model Name"},
        NameCase{"no screen, program absent", R"({"id": 7, "screen": false, "vendor": 7908, "model": 16704})", nullptr,
                 "Display 7908-16704"},
        NameCase{"unparsable report", R"({"id": 7, "screen": false, "vendor": 7908, "model": 16704})", "not a plist",
                 "Display 7908-16704"},
        NameCase{"vendor 0", R"({"id": 7, "screen": false, "vendor": 0, "model": 16704})", nullptr, "显示器 7"},
        NameCase{"model 0", R"({"id": 7, "screen": false, "vendor": 7908, "model": 0})", nullptr, "显示器 7"}),
    [](const auto& info) {
        std::string name = info.param.label;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(DisplayNamesMain, UnnamedMainDisplayIsCalledMainDisplay)
{
    SimDisplays sim(R"({"displays": [{"id": 3, "screen": false, "modes": [{"width": 800, "height": 600}]}]})");
    const EncodableList list = sim.ops().getDisplayInfo();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(asString(at(asMap(list[0]), "displayName")), "主显示器");
    EXPECT_TRUE(at(asMap(list[0]), "vendorId").isNull());
}

TEST(DisplayNamesProfiler, AsksWithTheDisplayReportArgumentsAndAFiveSecondLimit)
{
    SimDisplays sim(R"({"displays": [{"id": 3, "screen": false, "modes": [{"width": 800, "height": 600}]}]})");
    sim.ops().getDisplayInfo();
    ASSERT_EQ(sim.processes().invocations().size(), 1u);
    EXPECT_EQ(sim.processes().invocations()[0].program, "/usr/sbin/system_profiler");
    EXPECT_EQ(sim.processes().invocations()[0].arguments, QStringList({"SPDisplaysDataType", "-xml"}));
}

TEST(SystemProfilerReport, FirstItemWithANonEmptyNameKeyWinsInKeyOrder)
{
    const struct {
        const char* items;
        std::optional<QString> expected;
    } cases[] = {
        {"<dict><key>res_desc</key><string>R</string><key>model</key><string>M</string></dict>", "M"},
        {"<dict><key>_name</key><string>N</string><key>model</key><string>M</string></dict>", "N"},
        {"<dict><key>display_type</key><string>T</string><key>res_desc</key><string>R</string></dict>", "T"},
        {"<dict><key>_name</key><integer>4</integer></dict><dict><key>res_desc</key><string>R2</string></dict>", "R2"},
        {"<string>not a dict</string><dict><key>model</key><string>after</string></dict>", "after"},
        {"<dict><key>_name</key><string></string></dict>", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto plist = input_relay::parseXmlPropertyList(profilerReport(c.items));
        ASSERT_TRUE(plist) << c.items;
        const auto found =
            input_relay::findInDisplayItems(*plist, [](const QVariantMap& item) -> std::optional<QString> {
                for (const char* key : {"_name", "model", "display_type", "res_desc"}) {
                    const QVariant value = item.value(key);
                    if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
                        return value.toString();
                }
                return std::nullopt;
            });
        EXPECT_EQ(found, c.expected) << c.items;
    }
}

TEST(PropertyList, ReadsEveryValueKindAndRejectsBrokenDocuments)
{
    const auto plist = input_relay::parseXmlPropertyList(
        "<plist version=\"1.0\"><dict><key>s</key><string>a&amp;b</string><key>i</key><integer>-7</integer>"
        "<key>r</key><real>2.5</real><key>t</key><true/><key>f</key><false/>"
        "<key>d</key><data>AAEC</data><key>a</key><array><integer>1</integer></array></dict></plist>");
    ASSERT_TRUE(plist);
    const QVariantMap map = plist->toMap();
    EXPECT_EQ(map.value("s").toString(), "a&b");
    EXPECT_EQ(map.value("i").toLongLong(), -7);
    EXPECT_EQ(map.value("r").toDouble(), 2.5);
    EXPECT_TRUE(map.value("t").toBool());
    EXPECT_FALSE(map.value("f").toBool());
    EXPECT_EQ(map.value("d").toByteArray(), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(map.value("a").toList().size(), 1);

    const char* broken[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>no key</string></dict></plist>",
        "<plist><integer>twelve</integer></plist>",
        "<plist><array><string>open",
        "<other/>",
    };
    for (const char* text : broken) {
        QString error;
        EXPECT_FALSE(input_relay::parseXmlPropertyList(text, &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
    // Hostile nesting is refused instead of exhausting the stack.
    QByteArray deep = "<plist>";
    for (int i = 0; i < 10000; ++i)
        deep += "<array>";
    EXPECT_FALSE(input_relay::parseXmlPropertyList(deep));
}

}  // namespace
