// Colour-space names, the offered list, a display's profile map and the
// request to use another colour space.

#include "sim_displays.h"

#include "input_relay/display/color_profiles.h"
#include "input_relay/display/color_space_names.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::test;
using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;

namespace {

TEST(ColorSpaceNames, NormalisationRulesInOrder)
{
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"IEC61966-2.1", "sRGB"},
        {"srgb", "sRGB"},
        {"Adobe RGB (1998)", "Adobe RGB"},
        {"adobe 1998 wide", "Adobe RGB"},
        {"Adobe", "Adobe"},
        {"DCI-P3", "DCI-P3"},
        {"display p3", "Display P3"},
        {"Rec. ITU-R BT.2020-2", "Rec. 2020"},
        {"rec itur", "Rec. 2020"},
        {"ITU-R BT.2020", "ITU-R BT.2020"},  // "2020" without "rec"
        {"ProPhoto", "ProPhoto RGB"},
        {"Generic RGB Profile", "Generic RGB"},
        {"sRGB display p3", "sRGB"},  // the first rule wins
        {"Mystery Space", "Mystery Space"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(input_relay::normalizeColorSpaceName(c.name), c.expected) << c.name;
}

TEST(ColorSpaceNames, ClassificationBySystemName)
{
    using namespace input_relay;
    EXPECT_TRUE(colorSpaceSupportsWideGamut("kCGColorSpaceDisplayP3"));
    EXPECT_TRUE(colorSpaceSupportsWideGamut("kCGColorSpaceROMMRGB"));
    EXPECT_FALSE(colorSpaceSupportsWideGamut("kCGColorSpaceSRGB"));
    EXPECT_FALSE(colorSpaceSupportsWideGamut(""));
    EXPECT_TRUE(isSystemColorProfile("kCGColorSpaceGenericRGBLinear"));  // contains the generic key
    EXPECT_FALSE(isSystemColorProfile("kCGColorSpaceROMMRGB"));
    EXPECT_EQ(profileDescription("kCGColorSpaceGenericRGBLinear"), "Generic RGB Linear");
    EXPECT_EQ(profileDescription("kCGColorSpaceGenericRGB"), "Generic RGB");
    EXPECT_EQ(profileDescription("Other"), "Other");
    EXPECT_EQ(profileType("kCGColorSpaceSRGB"), "sRGB");
    EXPECT_EQ(profileType("kCGColorSpaceAdobeRGB1998"), "Adobe RGB");
    EXPECT_EQ(profileType("kCGColorSpaceITUR_2020"), "Rec. 2020");
    EXPECT_EQ(profileType("Other"), "Custom");
    EXPECT_EQ(colorModelName(0), "Monochrome");
    EXPECT_EQ(colorModelName(6), "Pattern");
    EXPECT_EQ(colorModelName(7), "Unknown");
    EXPECT_EQ(colorModelName(-1), "Unknown");
}

TEST(AvailableColorSpaces, SevenInTableOrderForEveryDisplay)
{
    SimDisplays sim;
    const EncodableList list = sim.ops().getAvailableColorSpaces(1);
    ASSERT_EQ(list.size(), 7u);
    const char* names[] = {"sRGB", "Adobe RGB", "DCI-P3", "Display P3", "Rec. 2020", "ProPhoto RGB", "Generic RGB"};
    const bool wide[] = {false, true, true, true, true, true, false};
    for (size_t i = 0; i < 7; ++i) {
        const EncodableMap& entry = asMap(list[i]);
        EXPECT_EQ(asString(at(entry, "name")), names[i]);
        EXPECT_EQ(asBool(at(entry, "isWideGamut")), wide[i]) << names[i];
        EXPECT_TRUE(asBool(at(entry, "isSupported")));
        EXPECT_EQ(asString(at(entry, "model")), "RGB");
        EXPECT_EQ(asInt(at(entry, "numberOfComponents")), 3);
    }
    EXPECT_EQ(asString(at(asMap(list[6]), "description")), "Generic RGB Profile");
    EXPECT_EQ(sim.ops().getAvailableColorSpaces(999), list);
}

TEST(DisplayColorProfile, DefaultSrgbDisplay)
{
    SimDisplays sim;
    const EncodableMap profile = sim.ops().getDisplayColorProfile(2);
    EXPECT_EQ(asString(at(profile, "name")), "kCGColorSpaceSRGB");
    EXPECT_EQ(asString(at(profile, "description")), "sRGB IEC61966-2.1");
    EXPECT_EQ(asString(at(profile, "profileType")), "sRGB");
    EXPECT_EQ(asString(at(profile, "model")), "RGB");
    EXPECT_TRUE(asBool(at(profile, "isSystemProfile")));
    EXPECT_FALSE(asBool(at(profile, "isCustomProfile")));
    EXPECT_FALSE(asBool(at(profile, "isWideGamut")));
    EXPECT_EQ(asString(at(profile, "deviceClass")), "Display");
    EXPECT_EQ(asString(at(profile, "deviceModel")), "TAVRIX Touch");
    EXPECT_EQ(asString(at(profile, "profileSource")), "Core Graphics");
    EXPECT_TRUE(at(profile, "iccProfilePath").isNull());  // system_profiler is absent here
    EXPECT_TRUE(at(profile, "profileURL").isNull());
    EXPECT_TRUE(at(profile, "deviceManufacturer").isNull());
    EXPECT_TRUE(at(profile, "creationDate").isNull());
    EXPECT_EQ(asInt(at(profile, "dataSize")), 0);
    EXPECT_FALSE(profile.contains("fullProfilePath"));
}

TEST(DisplayColorProfile, UnnamedSpaceWithCustomIccData)
{
    SimDisplays sim;
    // The profile goes to the user's private runtime folder, never to the
    // shared temporary folder where another user could take its name first.
    QTemporaryDir temp, shared;
    ASSERT_TRUE(temp.isValid() && shared.isValid());
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", temp.path().toUtf8());
    qputenv("TMPDIR", shared.path().toUtf8());
    sim.colors().setDisplayColorSpace(2, {QString(), platform::ColorModel::RGB, 3, QByteArray(200, 'x')});
    const EncodableMap profile = sim.ops().getDisplayColorProfile(2);
    qunsetenv("TMPDIR");
    qputenv("XDG_RUNTIME_DIR", runtimeBefore);
    EXPECT_TRUE(QDir(shared.path()).isEmpty());

    EXPECT_EQ(asString(at(profile, "name")), "Unknown");
    EXPECT_EQ(asString(at(profile, "description")), "标准色彩空间");
    EXPECT_EQ(asString(at(profile, "profileType")), "Unknown");
    EXPECT_EQ(asInt(at(profile, "dataSize")), 200);
    EXPECT_EQ(asString(at(profile, "creationDate")), "Unknown");
    EXPECT_TRUE(asBool(at(profile, "isCustomProfile")));
    EXPECT_FALSE(asBool(at(profile, "isSystemProfile")));

    const QString expectedPath = QDir(temp.path()).filePath("display_profile_2.icc");
    EXPECT_EQ(QString::fromStdString(asString(at(profile, "fullProfilePath"))), expectedPath);
    QFile written(expectedPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray(200, 'x'));
}

TEST(DisplayColorProfile, ShortIccDataHasNoHeaderFields)
{
    SimDisplays sim;
    QTemporaryDir temp;
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", temp.path().toUtf8());
    sim.colors().setDisplayColorSpace(2,
                                      {"kCGColorSpaceDisplayP3", platform::ColorModel::RGB, 3, QByteArray(127, 'y')});
    const EncodableMap profile = sim.ops().getDisplayColorProfile(2);
    qputenv("XDG_RUNTIME_DIR", runtimeBefore);
    EXPECT_EQ(asInt(at(profile, "dataSize")), 127);
    EXPECT_TRUE(at(profile, "creationDate").isNull());  // under a whole header
    EXPECT_TRUE(asBool(at(profile, "isWideGamut")));
    EXPECT_FALSE(asBool(at(profile, "isCustomProfile")));  // a system profile
}

TEST(DisplayColorProfile, IccPathFromTheFirstReportItemThatHasOne)
{
    SimDisplays sim;
    sim.processes().setResult("/usr/sbin/system_profiler",
                              {true,
                               0,
                               profilerReport("<dict><key>_name</key><string>A</string></dict>"
                                              "<dict><key>icc_profile</key><string>/b.icc</string>"
                                              "<key>color_profile</key><string>/a.icc</string></dict>"
                                              "<dict><key>color_profile</key><string>/c.icc</string></dict>"),
                               {}});
    const EncodableMap profile = sim.ops().getDisplayColorProfile(1);
    EXPECT_EQ(asString(at(profile, "iccProfilePath")), "/a.icc");
}

TEST(DisplayColorProfile, UnknownDisplay)
{
    SimDisplays sim;
    const EncodableMap profile = sim.ops().getDisplayColorProfile(999);
    EXPECT_EQ(asString(at(profile, "name")), "Unknown");
    EXPECT_EQ(asString(at(profile, "model")), "Unknown");
    EXPECT_EQ(asInt(at(profile, "numberOfComponents")), 0);
    EXPECT_EQ(asString(at(profile, "deviceModel")), "显示器 999");
}

class SetColorSpace : public ::testing::Test {
protected:
    SimDisplays sim;
};

TEST_F(SetColorSpace, UnknownNameRunsNothing)
{
    EXPECT_FALSE(sim.ops().setDisplayColorSpace(1, "Mystery Space"));
    EXPECT_TRUE(sim.processes().invocations().empty());
}

TEST_F(SetColorSpace, SystemNameItselfIsAccepted)
{
    sim.processes().setResult("/usr/bin/osascript", {true, 0, {}, {}});
    EXPECT_TRUE(sim.ops().setDisplayColorSpace(1, "kCGColorSpaceGenericGray"));
}

TEST_F(SetColorSpace, OpensTheDisplaySettingsAndReportsTheScriptsExit)
{
    sim.processes().setResult("/usr/bin/osascript", {true, 0, {}, {}});
    EXPECT_TRUE(sim.ops().setDisplayColorSpace(2, "ProPhoto RGB"));
    ASSERT_EQ(sim.processes().invocations().size(), 1u);
    const QStringList arguments = sim.processes().invocations()[0].arguments;
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments[0], "-e");
    EXPECT_TRUE(arguments[1] == input_relay::ColorProfiles::displaySettingsScript(13)
                || arguments[1] == input_relay::ColorProfiles::displaySettingsScript(12));

    sim.processes().setResult("/usr/bin/osascript", {true, 1, {}, {}});
    EXPECT_FALSE(sim.ops().setDisplayColorSpace(2, "sRGB"));
    sim.processes().setResult("/usr/bin/osascript", {false, -1, {}, {}});
    EXPECT_FALSE(sim.ops().setDisplayColorSpace(2, "sRGB"));
}

TEST(DisplaySettingsScript, ByMajorSystemVersion)
{
    QString target;
    EXPECT_EQ(input_relay::ColorProfiles::displaySettingsScript(13, &target),
              "tell application \"System Settings\"\n  activate\n  delay 0.5\n"
              "  reveal pane id \"com.apple.Displays-Settings.extension\"\n  delay 0.5\nend tell");
    EXPECT_EQ(target, "System Settings");
    EXPECT_EQ(input_relay::ColorProfiles::displaySettingsScript(12, &target),
              "tell application \"System Preferences\"\n  activate\n  delay 0.5\n"
              "  reveal pane \"com.apple.preference.displays\"\n  delay 0.5\nend tell");
    EXPECT_EQ(target, "System Preferences");
}

}  // namespace
