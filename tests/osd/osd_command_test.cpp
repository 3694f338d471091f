/*
 * Feeds argument lists to parseCommand and checks that each gives either a typed command or an
 * error text, then checks how formatFieldValue prints values back. The accepted and refused lines
 * sit in tables, so a new setting or limit needs just one more row. Failure messages print the
 * joined arguments to identify the row.
 */
#include "tools/tavrix-osd/osd_command.h"

#include <gtest/gtest.h>

using namespace tavrix;
using namespace tavrix::osdcli;
using Action = OsdCommand::Action;

TEST(OsdCommandLine, AcceptsEverySettingWithATypedValue)
{
    struct Case {
        QStringList args;
        Action action;
        osd::Code code;
        QVariant value;
    };
    // Enumeration names parse to the member's index, not to the value sent to the monitor:
    // "custom" gives 3 here, while osd::toWire(ColorMode::custom) is 5.
    const Case cases[] = {
        {{"get", "brightness"}, Action::get, osd::Code::brightness, {}},
        {{"set", "brightness", "0"}, Action::set, osd::Code::brightness, 0},
        {{"set", "sharpness", "4"}, Action::set, osd::Code::sharpness, 4},
        {{"set", "redLevel", "33.3"}, Action::set, osd::Code::redLevel, 33.3},
        {{"set", "isMuted", "true"}, Action::set, osd::Code::isMuted, true},
        {{"set", "hdrMode", "auto"}, Action::set, osd::Code::hdrMode, 0},
        {{"set", "sceneMode", "lowLatency"}, Action::set, osd::Code::sceneMode, 4},
        {{"set", "colorMode", "custom"}, Action::set, osd::Code::colorMode, 3},
    };
    for (const Case& c : cases) {
        const ParsedCommand parsed = parseCommand(c.args);
        // This has to be an ASSERT, since the lines below dereference the command.
        ASSERT_TRUE(parsed.command) << c.args.join(' ').toStdString() << ": " << parsed.error.toStdString();
        EXPECT_EQ(parsed.command->action, c.action);
        EXPECT_EQ(parsed.command->setting->code, c.code);
        EXPECT_EQ(parsed.command->value, c.value) << c.args.join(' ').toStdString();
    }
    EXPECT_EQ(parseCommand({"reset"}).command->action, Action::reset);
    EXPECT_EQ(parseCommand({"dump"}).command->action, Action::dump);
}

TEST(OsdCommandLine, RefusesBadLinesWithAReason)
{
    // Most rows sit just past a limit: 101 and -1 for a percentage, 5 for sharpness, 100.5 for a
    // gain. Names match exactly, so "Movie" fails on its capital and "auto_" because the typed
    // form is "auto". "nan" needs its own row because it reads as a double yet lies in no range.
    const QStringList bad[] = {
        {},
        {"brighten"},
        {"get"},
        {"get", "brightness", "3"},
        {"get", "gravitySensor"},
        {"get", "languageCode"},
        {"set", "brightness"},
        {"set", "brightness", "101"},
        {"set", "brightness", "-1"},
        {"set", "brightness", "4.5"},
        {"set", "sharpness", "5"},
        {"set", "redLevel", "100.5"},
        {"set", "redLevel", "nan"},
        {"set", "isMuted", "yes"},
        {"set", "hdrMode", "auto_"},
        {"set", "sceneMode", "Movie"},
        {"reset", "now"},
    };
    for (const QStringList& args : bad) {
        const ParsedCommand parsed = parseCommand(args);
        EXPECT_FALSE(parsed.command) << args.join(' ').toStdString();
        EXPECT_FALSE(parsed.error.isEmpty()) << args.join(' ').toStdString();
    }
}

TEST(OsdCommandLine, PrintsValuesTheWayTheyAreTyped)
{
    EXPECT_EQ(formatFieldValue("brightness", 40), QStringLiteral("40"));
    // Gains keep one decimal even when whole, while integer settings print none.
    EXPECT_EQ(formatFieldValue("redLevel", 50.0), QStringLiteral("50.0"));
    EXPECT_EQ(formatFieldValue("isMuted", true), QStringLiteral("true"));
    EXPECT_EQ(formatFieldValue("hdrMode", QVariant::fromValue(display::HDRMode::auto_)), QStringLiteral("auto"));
    EXPECT_EQ(formatFieldValue("aspectRatio", QVariant::fromValue(display::AspectRatioType::fourThree)),
              QStringLiteral("fourThree"));
}
