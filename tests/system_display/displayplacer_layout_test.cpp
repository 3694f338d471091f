// displayplacer applies an arrangement as a whole on the simulated desktop:
// screens given in any order land relative to the main display, layouts that
// would lose windows are refused, a failed step puts back what had changed,
// numbers that do not fit are refused, and a rate written with or without
// its fraction finds the same mode.

#include "input_relay/display/display_modes.h"
#include "input_relay/platform/sim/sim_display_system.h"
#include "tools/displayplacer/screen_apply.h"
#include "tools/displayplacer/screen_arrangement.h"
#include "tools/displayplacer/screen_config.h"
#include "tools/displayplacer/screen_listing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

using namespace tavrix;
using namespace tavrix::displayplacer;
using tavrix::platform::sim::SimDisplaySystem;

namespace {

struct Box {
    double x, y, width, height;
    bool operator==(const Box&) const = default;
};

// Lets gtest print a mismatch readably, as in 1920x1080+1920+0; a negative origin shows as +-1920.
std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << b.width << "x" << b.height << "+" << b.x << "+" << b.y;
}

// Screens named by letters (their persistent ids), all offering the same
// modes; the first is the main display.
using Layout = std::vector<std::pair<const char*, std::pair<int, int>>>;

// Ids are given from 1 in the order of the layout, so A, B and C are displays 1, 2 and 3, and the
// tests use those numbers. The mode list is chosen for the cases: two 1920x1080 rates that both
// round to 60, a 1680x1050 mode at 59.88 only, and an 8192 wide mode, two of which fill 16384 side
// by side.
std::unique_ptr<SimDisplaySystem> screens(const Layout& placed)
{
    const QJsonArray modes = QJsonDocument::fromJson(R"([
        {"width": 1920, "height": 1080, "refresh": 60},
        {"width": 1920, "height": 1080, "refresh": 59.94},
        {"width": 1280, "height": 720, "refresh": 60},
        {"width": 2560, "height": 1440, "refresh": 60},
        {"width": 1680, "height": 1050, "refresh": 59.88},
        {"width": 8192, "height": 4320, "refresh": 30}])")
                                 .array();
    QJsonArray displays;
    uint32_t id = 1;
    for (const auto& [name, origin] : placed)
        displays.append(QJsonObject{
            {"id", int(id++)}, {"name", name}, {"origin", QJsonArray{origin.first, origin.second}}, {"modes", modes}});
    QString error;
    auto system = SimDisplaySystem::fromJson(QJsonDocument(QJsonObject{{"displays", displays}}).toJson(), &error);
    // An EXPECT, since gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(system) << error.toStdString();
    return system;
}

std::vector<ScreenConfig> configs(const QStringList& arguments)
{
    std::vector<ScreenConfig> result;
    for (const QString& a : arguments) {
        auto parsed = parseScreenConfig(a);
        // An argument that does not parse fails the test but is left out of the result, so the
        // remaining ones are still applied in their given order.
        if (const QString* error = std::get_if<QString>(&parsed))
            ADD_FAILURE() << a.toStdString() << ": " << error->toStdString();
        else
            result.push_back(std::get<ScreenConfig>(parsed));
    }
    return result;
}

ApplyResult apply(SimDisplaySystem& system, const QStringList& arguments)
{
    return applyScreenConfigs(system, configs(arguments));
}

std::vector<Box> boxes(SimDisplaySystem& system)
{
    std::vector<Box> result;
    // A failed query counts as no displays, which then shows up as a mismatch against the expected
    // boxes. The result keeps the order of activeDisplays, and the cases expect A, B, C there
    // whichever screen is main.
    const auto ids = system.activeDisplays(32).value_or(std::vector<platform::DisplayId>{});
    for (const auto id : ids) {
        const auto b = system.bounds(id);
        result.push_back({b.x, b.y, b.width, b.height});
    }
    return result;
}

// The restore line `list` prints first, split into its arguments.
QStringList restoreLine(SimDisplaySystem& system)
{
    const QString line = listScreens(system).value_or(QString()).section('\n', 2, 2);
    EXPECT_TRUE(line.startsWith("displayplacer \"")) << line.toStdString();
    // The opening quote is dropped with the command's name, and splitting at quote, space, quote
    // leaves one argument per screen. Only the last piece still has its closing quote, which is
    // chopped off afterwards.
    QStringList arguments = line.mid(QString("displayplacer \"").size()).split("\" \"");
    arguments.last().chop(1);
    return arguments;
}

const Box kHd(int x, int y)
{
    return {double(x), double(y), 1920, 1080};
}

TEST(DisplayPlacerArrangement, ScreensArePlacedTogetherRelativeToTheMainDisplay)
{
    struct Case {
        const char* what;
        QStringList arguments;
        uint32_t main;
        std::vector<Box> placed;  // A, B, C
    };
    // The screen given (0,0) becomes the main display, wherever it stands among the arguments. In
    // the swap, C is not named and keeps (0,1080), which now lies below B instead of A. In the
    // last case C meets A at the corner (1920,1080) only, but shares B's lower edge, so being
    // joined to the main display through another screen is enough.
    const Case cases[] = {
        {"swap, new main last",
         {"id:A origin:(1920,0)", "id:B origin:(0,0)"},
         2,
         {kHd(1920, 0), kHd(0, 0), kHd(0, 1080)}},
        {"swap, new main first",
         {"id:B origin:(0,0)", "id:A origin:(1920,0)"},
         2,
         {kHd(1920, 0), kHd(0, 0), kHd(0, 1080)}},
        {"new main second, the old one to its left",
         {"id:A origin:(-1920,0)", "id:C origin:(0,0)", "id:B origin:(0,-1080)"},
         3,
         {kHd(-1920, 0), kHd(0, -1080), kHd(0, 0)}},
        {"only origins that stay",
         {"id:A origin:(0,0)", "id:B origin:(1920,0)"},
         1,
         {kHd(0, 0), kHd(1920, 0), kHd(0, 1080)}},
        {"moved under its neighbour", {"id:C origin:(1920,1080)"}, 1, {kHd(0, 0), kHd(1920, 0), kHd(1920, 1080)}},
    };
    for (const Case& c : cases) {
        auto system = screens({{"A", {0, 0}}, {"B", {1920, 0}}, {"C", {0, 1080}}});
        const ApplyResult result = apply(*system, c.arguments);
        EXPECT_EQ(result.exitCode, ApplyResult::kApplied) << c.what << ": " << result.error.toStdString();
        EXPECT_EQ(system->mainDisplay(), c.main) << c.what;
        EXPECT_EQ(boxes(*system), c.placed) << c.what;
    }
}

TEST(DisplayPlacerArrangement, TheRestoreLineRestoresFromAnyOtherLayout)
{
    // Between them these change the main display, a size together with a side, and a rate together
    // with a rotation, so the restore line has to carry more than origins. The third also moves B
    // without naming it: A shrinks to 1280 wide and B follows its edge.
    const std::function<void(SimDisplaySystem&)> changes[] = {
        [](SimDisplaySystem& s) {
            apply(s, {"id:A origin:(1920,0)", "id:B origin:(0,0)"});
        },
        [](SimDisplaySystem& s) {
            apply(s, {"id:C origin:(0,0)", "id:A origin:(0,-1080)", "id:B origin:(1920,-1080)"});
        },
        [](SimDisplaySystem& s) {
            apply(s, {"id:A res:1280x720 origin:(0,0)", "id:C origin:(-1920,0)"});
        },
        [](SimDisplaySystem& s) { apply(s, {"id:B hz:59.94 degree:90"}); },
    };
    for (size_t k = 0; k < std::size(changes); ++k) {
        auto system = screens({{"A", {0, 0}}, {"B", {1920, 0}}, {"C", {0, 1080}}});
        const QString before = listScreens(*system).value_or(QString());
        // Taken before the change, because the line describes the layout at the moment of listing.
        const QStringList restore = restoreLine(*system);
        changes[k](*system);
        // The result of the change itself is not looked at, so this is what catches one that was
        // refused; without it the restore would pass by doing nothing.
        ASSERT_NE(listScreens(*system), before) << "change " << k << " changed nothing";
        const ApplyResult result = apply(*system, restore);
        EXPECT_EQ(result.exitCode, ApplyResult::kApplied) << k << ": " << result.error.toStdString();
        EXPECT_EQ(listScreens(*system), before) << "after change " << k;
    }
}

TEST(DisplayPlacerArrangement, LayoutsThatLoseWindowsAreRefusedAndChangeNothing)
{
    struct Case {
        QStringList arguments;
        const char* message;
        int cPlacedAt = 0;  // 0: C below A; 1: C below B
    };
    // Touching at a corner does not join screens: C at (3840,1080) meets only B's lower right
    // corner, and C at (-1920,-1080) only A's upper left. With B at 16000 and C below it, the two
    // touch each other but not A, so both are named. In the size case B is pushed to 8192 by A's
    // growth, which makes the width 8192 + 8192 + 1920 = 18304.
    const Case cases[] = {
        {{"id:B origin:(100,100)"}, "screens A and B would overlap"},
        {{"id:B origin:(0,0)"}, "screens A and B would overlap"},
        {{"id:A origin:(1920,0)"}, "screens A and B would overlap"},
        {{"id:B origin:(5000,0)"}, "screen B would be detached from the main display A"},
        {{"id:C origin:(3840,1080)"}, "screen C would be detached"},  // meets B at a corner only
        {{"id:B origin:(1920,0)", "id:C origin:(-1920,-1080)"}, "screen C would be detached"},
        {{"id:A origin:(0,0)", "id:B origin:(16000,0)", "id:C origin:(16000,1080)"}, "screens B, C would be detached"},
        {{"id:A res:8192x4320 hz:30", "id:B res:8192x4320 hz:30", "id:C origin:(16384,0)"},
         "the desktop would be 18304x4320, larger than 16384"},
        // A grows into C, which hangs on no edge of A's.
        {{"id:A res:2560x1440"}, "screens A and C would overlap", 1},
    };
    for (const Case& c : cases) {
        auto system = screens({{"A", {0, 0}}, {"B", {1920, 0}}, {"C", {c.cPlacedAt * 1920, 1080}}});
        const QString before = listScreens(*system).value_or(QString());
        const ApplyResult result = apply(*system, c.arguments);
        // kNotFound marks a request turned down while it is being planned; a request the system
        // itself refuses on the way ends as kRefused.
        EXPECT_EQ(result.exitCode, ApplyResult::kNotFound) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.error.contains(c.message)) << result.error.toStdString();
        EXPECT_EQ(listScreens(*system), before) << c.arguments.join(' ').toStdString();
        // The layout is judged before a configuration is begun, so there is nothing to undo. An
        // equal listing alone would not tell this from a change that was made and rolled back.
        EXPECT_EQ(system->beginConfigurationCount(), 0);
    }
}

TEST(DisplayPlacerArrangement, NeighboursMoveWithTheEdgeOfAScreenThatChangesSize)
{
    struct Case {
        const char* what;
        Layout layout;
        QStringList arguments;
        std::vector<Box> placed;
    };
    // A size change shifts what hangs on the moved edge, and the shift is passed along: A shrinks
    // by 640, so B goes from 1920 to 1280 and C from 3840 to 3200. An origin equal to the current
    // one does not pin a screen: B at (-1920,0) shrunk to 1280 lands at -1280, since staying put
    // would leave a gap of 640 before the main display. An origin that differs, like C's in the
    // last case, is taken as written.
    const Case cases[] = {
        {"a row of three, the first shrinks",
         {{"A", {0, 0}}, {"B", {1920, 0}}, {"C", {3840, 0}}},
         {"id:A res:1280x720"},
         {{0, 0, 1280, 720}, kHd(1280, 0), kHd(3200, 0)}},
        {"the middle one grows, as the application asks (its origin repeated)",
         {{"A", {0, 0}}, {"B", {1920, 0}}, {"C", {3840, 0}}},
         {"id:B res:2560x1440 hz:60 color_depth:8 enabled:true scaling:off origin:(1920,0) degree:0"},
         {kHd(0, 0), {1920, 0, 2560, 1440}, kHd(4480, 0)}},
        {"left of the main display: its right edge stays against it",
         {{"A", {0, 0}}, {"B", {-1920, 0}}},
         {"id:B res:1280x720 origin:(-1920,0)"},
         {kHd(0, 0), {-1280, 0, 1280, 720}}},
        {"a stack, the top one turned",
         {{"A", {0, 0}}, {"B", {0, 1080}}},
         {"id:A degree:90"},
         {{0, 0, 1080, 1920}, kHd(0, 1920)}},
        {"an L: the screen below the main display does not follow its right neighbour",
         {{"A", {0, 0}}, {"B", {1920, 0}}, {"C", {0, 1080}}},
         {"id:B res:1280x720"},
         {kHd(0, 0), {1920, 0, 1280, 720}, kHd(0, 1080)}},
        {"a screen given its own origin does not follow",
         {{"A", {0, 0}}, {"B", {1920, 0}}, {"C", {3840, 0}}},
         {"id:A res:1280x720", "id:C origin:(-1920,0)"},
         {{0, 0, 1280, 720}, kHd(1280, 0), kHd(-1920, 0)}},
    };
    for (const Case& c : cases) {
        auto system = screens(c.layout);
        const ApplyResult result = apply(*system, c.arguments);
        EXPECT_EQ(result.exitCode, ApplyResult::kApplied) << c.what << ": " << result.error.toStdString();
        EXPECT_EQ(boxes(*system), c.placed) << c.what;
        // Resizing or turning screens must not hand the main role to another one, even when A is
        // the screen that changes.
        EXPECT_EQ(system->mainDisplay(), 1u) << c.what;
    }
}

TEST(DisplayPlacerArrangement, AFailedStepPutsBackWhatHadChanged)
{
    using Faults = platform::sim::SimDisplayFaults;
    struct Case {
        const char* what;
        std::function<void(Faults&)> fault;
        QStringList arguments;
        const char* message;
    };
    // The faults strike at different depths: at a rotation after a mode was already set, on the
    // same screen or an earlier one, at an origin, and at the completion of the arrangement. The
    // last case reports success while the mode stays as it was, so it can be noticed only by
    // comparing the resulting layout with the one asked for.
    const Case cases[] = {
        {"rotation refused after a resolution was set",
         [](Faults& f) { f.setRotationError = platform::DisplayError::CannotComplete; },
         {"id:B res:1280x720 degree:90"},
         "could not apply degree:90 to screen id:B"},
        {"rotation of the second screen refused after the first screen changed",
         [](Faults& f) { f.setRotationError = platform::DisplayError::CannotComplete; },
         {"id:A res:2560x1440", "id:B degree:180"},
         "could not apply degree:180 to screen id:B"},
        {"arrangement refused after a resolution was set",
         [](Faults& f) { f.completeError = platform::DisplayError::CannotComplete; },
         {"id:A res:2560x1440"},
         "could not change the arrangement"},
        {"origin refused",
         [](Faults& f) { f.configureOriginError = platform::DisplayError::IllegalArgument; },
         {"id:A origin:(1920,0)", "id:B origin:(0,0)"},
         "could not change the arrangement"},
        {"a mode the system reports set but does not show",
         [](Faults& f) { f.setModeIgnored = true; },
         {"id:A res:2560x1440"},
         "the system does not show the layout asked for: screen A did not take res:2560x1440"},
    };
    for (const Case& c : cases) {
        auto system = screens({{"A", {0, 0}}, {"B", {1920, 0}}, {"C", {0, 1080}}});
        const QString before = listScreens(*system).value_or(QString());
        // Set after the first listing, so the reference describes a system without faults.
        c.fault(system->faults());
        const ApplyResult result = apply(*system, c.arguments);
        EXPECT_EQ(result.exitCode, ApplyResult::kRefused) << c.what;
        EXPECT_TRUE(result.error.contains(c.message)) << c.what << ": " << result.error.toStdString();
        // The faults are cleared before the listing is compared, so it is read under the same
        // conditions as the one taken before.
        system->faults() = {};
        EXPECT_EQ(listScreens(*system), before) << c.what;
    }
}

TEST(DisplayPlacerArrangement, WhatCouldNotBePutBackIsNamed)
{
    auto system = screens({{"A", {0, 0}}, {"B", {1920, 0}}});
    // Once the first mode has switched, the system refuses everything.
    platform::ReconfigurationToken token = 0;
    // The faults are armed from inside the callback because the first mode has to succeed: set
    // beforehand, they would stop the request at its first step and leave nothing to undo. After
    // the switch to 1280x720 the rotation fails, and so does setting the old mode again.
    ASSERT_EQ(system->registerReconfigurationCallback(
                  [&](platform::DisplayId, uint32_t) {
                      system->faults().setModeError = platform::DisplayError::CannotComplete;
                      system->faults().setRotationError = platform::DisplayError::CannotComplete;
                  },
                  &token),
              platform::DisplayError::NoError);
    const ApplyResult result = apply(*system, {"id:B res:1280x720 degree:90"});
    EXPECT_EQ(result.exitCode, ApplyResult::kRefused);
    EXPECT_TRUE(result.error.contains("could not apply degree:90 to screen id:B")) << result.error.toStdString();
    // The error has to carry both failures: the step that was refused, and the screen that is
    // still not back in its old mode.
    EXPECT_TRUE(result.error.contains("undoing the mode of screen id:B failed too")) << result.error.toStdString();
}

TEST(DisplayPlacerNumbers, ValuesThatDoNotFitAreRefusedWithTheirText)
{
    // Limits are passed by one step or by far. 16385 is just over the limit for sizes and origins,
    // and 1000.5 just over the one for rates. 4294967297 is 2^32 + 1 and would wrap to a harmless
    // looking 1 in 32 bits. 1e3 would be within range as a number, but the exponent form is not
    // accepted.
    const char* const refused[] = {
        "id:A origin:(99999999999,0)",
        "id:A origin:(0,-99999999999)",
        "id:A origin:(16385,0)",
        "id:A origin:(-16385,0)",
        "id:A res:99999999999x1080",
        "id:A res:1920x4294967297",
        "id:A res:0x1080",
        "id:A res:16385x1080",
        "id:A hz:99999999999999999999",
        "id:A hz:1000.5",
        "id:A hz:1e3",
        "id:A hz:-60",
        "id:A degree:99999999999",
        "id:A color_depth:99999999999",
    };
    for (const char* argument : refused) {
        const auto result = parseScreenConfig(argument);
        ASSERT_TRUE(std::holds_alternative<QString>(result)) << argument;
        // Everything after the first space, for example origin:(16385,0), must be quoted in the
        // message, so the user sees which value was turned down.
        const QString field = QString(argument).section(' ', 1);
        EXPECT_TRUE(std::get<QString>(result).contains(field)) << std::get<QString>(result).toStdString();
    }
    // The limits themselves are still accepted: 16384 for a size and for an origin in either
    // direction, 1 as the smallest size, and 1000 for the rate.
    const auto edge = parseScreenConfig("id:A res:16384x1 origin:(-16384,16384) hz:1000");
    ASSERT_TRUE(std::holds_alternative<ScreenConfig>(edge));
    EXPECT_EQ(std::get<ScreenConfig>(edge).origin, std::make_pair(-16384, 16384));
    EXPECT_EQ(std::get<ScreenConfig>(edge).resolution, std::make_pair(16384, 1));
    EXPECT_EQ(std::get<ScreenConfig>(edge).hertz, 1000.0);
}

TEST(DisplayPlacerRates, ARateWrittenEitherWayFindsItsMode)
{
    struct Case {
        QString argument;
        double rate;  // of the mode expected; 0: not found
    };
    // An exact rate wins, then a mode that agrees at the precision written. For 1680x1050 both 60
    // and 59.9 find 59.88, which rounds to each of them, while 59 finds nothing. For 1920x1080 a
    // plain 60 takes the true 60 Hz mode. The last row shows that a 59.94 request passed through
    // displayToolArgument ends at 60, unlike a written hz:59.94.
    const Case cases[] = {
        // What the plugin's first stage asks for a 59.88 Hz mode.
        {*input_relay::DisplayModes::displayToolArgument(2, 1680, 1050, 59.88), 59.88},
        {"id:B res:1680x1050 hz:59.88", 59.88},
        {"id:B res:1680x1050 hz:60", 59.88},
        {"id:B res:1680x1050 hz:59.9", 59.88},
        {"id:B res:1680x1050 hz:59", 0},
        {"id:B res:1920x1080 hz:59.94", 59.94},
        {"id:B res:1920x1080 hz:60", 60},
        {"id:B res:1920x1080 hz:60.0", 60},
        {*input_relay::DisplayModes::displayToolArgument(2, 1920, 1080, 59.94), 60},
    };
    for (const Case& c : cases) {
        auto system = screens({{"A", {0, 0}}, {"B", {1920, 0}}});
        // B is moved to another size first, because a whole rate keeps a current mode that rounds
        // to it; starting from 1920x1080 the choice among the listed modes would not be tested.
        ASSERT_TRUE(apply(*system, {"id:B res:1280x720"}).exitCode == ApplyResult::kApplied);
        const ApplyResult result = apply(*system, {c.argument});
        if (c.rate == 0) {
            EXPECT_EQ(result.exitCode, ApplyResult::kNotFound) << c.argument.toStdString();
            continue;
        }
        EXPECT_EQ(result.exitCode, ApplyResult::kApplied) << c.argument.toStdString() << result.error.toStdString();
        // Display 2 is B. Exact comparison of the doubles works because the expected rates are the
        // same decimal numbers as in the mode list.
        EXPECT_EQ(system->currentMode(2)->refreshRate, c.rate) << c.argument.toStdString();
    }
}

TEST(DisplayPlacerRates, TheRestoreLineKeepsTheFraction)
{
    auto system = screens({{"A", {0, 0}}, {"B", {1920, 0}}});
    ASSERT_EQ(apply(*system, {"id:B hz:59.94"}).exitCode, ApplyResult::kApplied);
    const QStringList restore = restoreLine(*system);
    // Index 1 is B's argument, as the line names the screens in order. The spaces on both sides
    // make sure the rate is neither shortened nor followed by more digits.
    EXPECT_TRUE(restore[1].contains(" hz:59.94 ")) << restore[1].toStdString();
    // A whole number keeps the current mode that rounds to it; a written
    // fraction asks for that very rate.
    ASSERT_EQ(apply(*system, {"id:B hz:60"}).exitCode, ApplyResult::kApplied);
    EXPECT_EQ(system->currentMode(2)->refreshRate, 59.94);
    ASSERT_EQ(apply(*system, {"id:B hz:60.00"}).exitCode, ApplyResult::kApplied);
    // The written digits matter, not just the value: 60.00 equals 60 but counts as a fraction, so
    // the 59.94 Hz mode no longer satisfies it and B switches.
    EXPECT_EQ(system->currentMode(2)->refreshRate, 60);
    ASSERT_EQ(apply(*system, restore).exitCode, ApplyResult::kApplied);
    // The saved line, taken while B ran at 59.94, brings that rate back from 60, which a line with
    // the rate rounded to 60 could not do.
    EXPECT_EQ(system->currentMode(2)->refreshRate, 59.94);
}

}  // namespace
