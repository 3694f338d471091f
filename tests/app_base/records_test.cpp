#include "App/global/constants.h"
#include "App/language/common_utils.h"
#include "App/model/display_info.h"
#include "App/model/monitor_info.h"
#include "App/model/touch_point.h"
#include "App/utils/text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace tavrix {
namespace {

using engine::EncodableMap;
using engine::EncodableValue;

// A complete display map as the plugin sends it, serial number included.
EncodableMap touchMonitorMap()
{
    return EncodableMap{
        {"displayId", int64_t(4)},
        {"displayName", "KV7"},
        {"x", 1920.0},
        {"y", -120.5},
        {"width", 1920.0},
        {"height", 1200.0},
        {"isMain", false},
        {"vendorId", int32_t(7908)},
        {"productId", int64_t(16704)},
        {"rotation", int32_t(90)},
        {"serialNumber", int32_t(1234)},
    };
}

EncodableMap with(EncodableMap map, const std::string& key, EncodableValue value)
{
    map.set(key, std::move(value));
    return map;
}

EncodableMap without(EncodableMap map, const std::string& key)
{
    map.remove(key);
    return map;
}

TEST(DisplayInfoTest, BuildsEveryFieldFromTheMap)
{
    const DisplayInfo info = DisplayInfo::fromPluginData(touchMonitorMap());
    EXPECT_EQ(info.displayId, 4);
    EXPECT_EQ(info.displayName, "KV7");
    EXPECT_EQ(info.x, 1920.0);
    EXPECT_EQ(info.y, -120.5);
    EXPECT_EQ(info.width, 1920.0);
    EXPECT_EQ(info.height, 1200.0);
    EXPECT_FALSE(info.isMain);
    EXPECT_EQ(info.vendorId, 7908);
    EXPECT_EQ(info.productId, 16704);
    EXPECT_EQ(info.rotation, 90);
}

struct AcceptCase {
    const char* name;
    EncodableMap map;
    std::function<bool(const DisplayInfo&)> holds;
};

class DisplayInfoAcceptTest : public ::testing::TestWithParam<AcceptCase> { };

TEST_P(DisplayInfoAcceptTest, Accepts)
{
    DisplayInfo info;
    ASSERT_NO_THROW(info = DisplayInfo::fromPluginData(GetParam().map));
    EXPECT_TRUE(GetParam().holds(info)) << info.toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Maps, DisplayInfoAcceptTest,
    ::testing::Values(AcceptCase{"NullVendor", with(touchMonitorMap(), "vendorId", EncodableValue()),
                                 [](const DisplayInfo& d) { return !d.vendorId && d.productId == 16704; }},
                      AcceptCase{"NullTextVendor", with(touchMonitorMap(), "vendorId", "<null>"),
                                 [](const DisplayInfo& d) { return !d.vendorId; }},
                      AcceptCase{"NullTextProduct", with(touchMonitorMap(), "productId", "<null>"),
                                 [](const DisplayInfo& d) { return !d.productId && d.vendorId == 7908; }},
                      AcceptCase{"MissingVendor", without(touchMonitorMap(), "vendorId"),
                                 [](const DisplayInfo& d) { return !d.vendorId; }},
                      AcceptCase{"MissingRotation", without(touchMonitorMap(), "rotation"),
                                 [](const DisplayInfo& d) { return d.rotation == 0; }},
                      AcceptCase{"NullRotation", with(touchMonitorMap(), "rotation", EncodableValue()),
                                 [](const DisplayInfo& d) { return d.rotation == 0; }},
                      AcceptCase{"Int64Id", with(touchMonitorMap(), "displayId", int64_t(4294967295LL)),
                                 [](const DisplayInfo& d) { return d.displayId == 4294967295LL; }},
                      AcceptCase{"MainDisplay", with(touchMonitorMap(), "isMain", true),
                                 [](const DisplayInfo& d) { return d.isMain; }}),
    [](const auto& info) { return std::string(info.param.name); });

struct RejectCase {
    const char* name;
    EncodableMap map;
    const char* key;  // named in the error
};

class DisplayInfoRejectTest : public ::testing::TestWithParam<RejectCase> { };

TEST_P(DisplayInfoRejectTest, RejectsWithAMessageNamingTheKey)
{
    try {
        DisplayInfo::fromPluginData(GetParam().map);
        FAIL() << "accepted";
    } catch (const ConversionError& error) {
        EXPECT_NE(std::string(error.what()).find(std::string("\"") + GetParam().key + "\""), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Maps, DisplayInfoRejectTest,
    ::testing::Values(RejectCase{"EmptyMap", EncodableMap{}, "displayId"},
                      RejectCase{"IdMissing", without(touchMonitorMap(), "displayId"), "displayId"},
                      RejectCase{"IdReal", with(touchMonitorMap(), "displayId", 4.0), "displayId"},
                      RejectCase{"IdText", with(touchMonitorMap(), "displayId", "4"), "displayId"},
                      RejectCase{"NameNumber", with(touchMonitorMap(), "displayName", int32_t(7)), "displayName"},
                      RejectCase{"NameNull", with(touchMonitorMap(), "displayName", EncodableValue()), "displayName"},
                      RejectCase{"XInteger", with(touchMonitorMap(), "x", int32_t(0)), "x"},
                      RejectCase{"YMissing", without(touchMonitorMap(), "y"), "y"},
                      RejectCase{"WidthInteger", with(touchMonitorMap(), "width", int32_t(1920)), "width"},
                      RejectCase{"HeightInt64", with(touchMonitorMap(), "height", int64_t(1200)), "height"},
                      RejectCase{"IsMainInteger", with(touchMonitorMap(), "isMain", int32_t(1)), "isMain"},
                      RejectCase{"RotationText", with(touchMonitorMap(), "rotation", "90"), "rotation"},
                      RejectCase{"RotationReal", with(touchMonitorMap(), "rotation", 90.0), "rotation"},
                      RejectCase{"VendorText", with(touchMonitorMap(), "vendorId", "7908"), "vendorId"},
                      RejectCase{"VendorReal", with(touchMonitorMap(), "vendorId", 7908.0), "vendorId"},
                      RejectCase{"VendorBool", with(touchMonitorMap(), "vendorId", false), "vendorId"},
                      RejectCase{"ProductNullUpperCase", with(touchMonitorMap(), "productId", "<NULL>"), "productId"},
                      RejectCase{"ProductNullPadded", with(touchMonitorMap(), "productId", " <null>"), "productId"},
                      RejectCase{"ProductList", with(touchMonitorMap(), "productId", engine::EncodableList{}),
                                 "productId"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordTextTest, DisplayInfo)
{
    DisplayInfo info = DisplayInfo::fromPluginData(touchMonitorMap());
    EXPECT_EQ(info.toString(),
              "DisplayInfo{displayId: 4, displayName: KV7, x: 1920.0, y: -120.5, width: 1920.0, height: 1200.0, "
              "isMain: false, vendorId: 1ee4, productId: 4140, rotation: 90}");
    info.vendorId = 5;
    info.productId.reset();
    info.displayName = "%1 odd name";
    EXPECT_EQ(info.toString(),
              "DisplayInfo{displayId: 4, displayName: %1 odd name, x: 1920.0, y: -120.5, width: 1920.0, "
              "height: 1200.0, isMain: false, vendorId: 05, productId: null, rotation: 90}");
}

TEST(RecordTextTest, TheMostNegativeIdsPrintInHex)
{
    DisplayInfo info = DisplayInfo::fromPluginData(touchMonitorMap());
    info.vendorId = std::numeric_limits<int64_t>::min();
    info.productId = -1;
    const QString text = info.toString();
    EXPECT_TRUE(text.contains("vendorId: -8000000000000000, productId: -01,")) << text.toStdString();
}

TEST(RecordTextTest, HexOrNullCoversTheWholeIntegerRange)
{
    const std::pair<std::optional<int64_t>, const char*> cases[] = {
        {std::nullopt, "null"},
        {0, "00"},
        {-5, "-05"},
        {7908, "1ee4"},
        {std::numeric_limits<int64_t>::max(), "7fffffffffffffff"},
        {std::numeric_limits<int64_t>::min(), "-8000000000000000"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(text::hexOrNull(value), text) << (value ? *value : 0);
}

TEST(RecordTextTest, MonitorInfoAndTouchPoint)
{
    EXPECT_EQ(Constants::monitorList().at(0).toString(),
              "MonitorInfo{hidVendorId: 6790, hidProductId: 58851, edidVendorId: 7908, edidProductId: 16704, "
              "width: 1920.0, height: 1200.0, model: KV7}");
    EXPECT_EQ((TouchPoint{3, 1200, 877}).toString(), "ID:3 (X:1200, Y:877) 按下");
}

TEST(RecordTextTest, RealsAreShortestWithAFraction)
{
    const std::pair<double, const char*> cases[] = {
        {1920.0, "1920.0"},       {1920.5, "1920.5"},  {0.0, "0.0"},
        {-0.0, "-0.0"},           {0.1, "0.1"},        {-1080.0, "-1080.0"},
        {1e21, "1e+21"},          {2.5e-7, "2.5e-07"}, {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-INFINITY, "-Infinity"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(text::real(value), text) << value;
}

TEST(MonitorTableTest, HoldsTheKv7Only)
{
    ASSERT_EQ(Constants::monitorList().size(), 1u);
    EXPECT_EQ(Constants::monitorList()[0], (MonitorInfo{6790, 58851, 7908, 16704, 1920.0, 1200.0, "KV7"}));
}

TEST(MonitorTableTest, MatchesOnBothEdidNumbers)
{
    struct Case {
        std::optional<int64_t> vendor, product;
        bool matches;
    };
    const Case cases[] = {
        {7908, 16704, true},          {7908, 16705, false},        {7909, 16704, false},
        {std::nullopt, 16704, false}, {7908, std::nullopt, false}, {std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        DisplayInfo display;
        display.vendorId = c.vendor;
        display.productId = c.product;
        const auto match = Constants::matchMonitor(display);
        EXPECT_EQ(match.has_value(), c.matches) << display.toString().toStdString();
        if (match) {
            EXPECT_EQ(match->model, "KV7");
        }
    }
}

TEST(MonitorTableTest, NullVendorFromThePluginNeverMatches)
{
    const DisplayInfo display = DisplayInfo::fromPluginData(with(touchMonitorMap(), "vendorId", "<null>"));
    EXPECT_EQ(Constants::matchMonitor(display), std::nullopt);
    EXPECT_TRUE(Constants::matchMonitor(DisplayInfo::fromPluginData(touchMonitorMap())).has_value());
}

class LocaleTest : public ::testing::Test {
protected:
    void TearDown() override { AppLocale::set(QLocale::system()); }
};

TEST_F(LocaleTest, IsChineseForBothScripts)
{
    const std::pair<const char*, bool> cases[] = {
        {"zh", true},  {"zh_CN", true},  {"zh_Hant", true}, {"zh_TW", true}, {"zh_HK", true},
        {"en", false}, {"en_US", false}, {"ja", false},     {"ko", false},   {"C", false},
    };
    for (const auto& [name, chinese] : cases)
        EXPECT_EQ(CommonUtils::isChinese(QLocale(name)), chinese) << name;
}

TEST_F(LocaleTest, BuiltInDisplayNameFollowsTheCurrentLanguage)
{
    struct Case {
        const char* locale;
        QString name;
        QString shown;
    };
    const Case cases[] = {
        {"zh_CN", "Built-in Retina Display", "内建显示器"},
        {"zh_Hant", "Built-in Retina Display", "内建显示器"},
        {"zh_CN", "内建视网膜显示器", "内建显示器"},
        {"zh_CN", "DELL U2720Q", "DELL U2720Q"},
        {"en_US", "Built-in Retina Display", "Built-in Retina Display"},
        {"en_US", "内建视网膜显示器", "内建视网膜显示器"},
        {"de_DE", "Built-in Retina Display", "Built-in Retina Display"},
    };
    for (const Case& c : cases) {
        AppLocale::set(QLocale(c.locale));
        DisplayInfo display;
        display.displayName = c.name;
        EXPECT_EQ(display.getDisplayName(), c.shown) << c.locale << " " << c.name.toStdString();
    }
}

}  // namespace
}  // namespace tavrix
