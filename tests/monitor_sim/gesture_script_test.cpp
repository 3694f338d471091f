// Gesture scripts: the parser, the player's timing, and the shipped gestures.

#include "core/gesture_script.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

using namespace tavrix::monitorsim;
using namespace std::chrono_literals;

namespace {

TEST(GestureScript, ParsesCommandsCommentsAndBlankLines)
{
    const ScriptParse p = parseScript("# a tap\n\nplug\ntouch 1,2 4096,0   # two fingers\n  wait 8\nrelease\nunplug");
    ASSERT_EQ(p.error, "");
    ASSERT_EQ(p.steps.size(), 5u);
    EXPECT_EQ(p.steps[0].kind, ScriptStep::Kind::Plug);
    EXPECT_EQ(p.steps[1].kind, ScriptStep::Kind::Touch);
    EXPECT_EQ(p.steps[1].contacts, (std::vector<Contact>{{1, 2}, {4096, 0}}));
    EXPECT_EQ(p.steps[1].line, 4);
    EXPECT_EQ(p.steps[2].kind, ScriptStep::Kind::Wait);
    EXPECT_EQ(p.steps[2].wait, 8ms);
    EXPECT_EQ(p.steps[3].kind, ScriptStep::Kind::Touch);
    EXPECT_TRUE(p.steps[3].contacts.empty());
    EXPECT_EQ(p.steps[4].kind, ScriptStep::Kind::Unplug);
    EXPECT_EQ(p.steps[4].line, 7);
}

TEST(GestureScript, ReportsTheFirstBadLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"touch", "line 2: \"touch\" needs at least one contact"},
        {"touch 1,2,3", "line 2: \"1,2,3\" is not a contact X,Y"},
        {"touch 4097,0", "line 2: contact 4097,0 is outside the panel"},
        {"touch -1,0", "line 2: \"-1,0\" is not a contact"},
        {"touch 99999999999,0", "line 2: contact 99999999999,0 is outside the panel"},
        {"touch 1,2 1,2 1,2 1,2 1,2 1,2 1,2 1,2 1,2 1,2 1,2", "line 2: at most 10 contacts"},
        {"wait", "line 2: \"wait\" needs one number"},
        {"wait 10ms", "line 2: \"wait\" needs one number"},
        {"wait 1 2", "line 2: \"wait\" needs one number"},
        {"wait 3600001", "line 2: \"wait 3600001\": number too large (0..3600000)"},
        {"wait 99999999999", "line 2: \"wait 99999999999\": number too large"},
        {"wait 3600000.001", "line 2: \"wait 3600000.001\": number too large"},
        {"wait 1.", "line 2: \"wait\" needs one number"},
        {"wait .5", "line 2: \"wait\" needs one number"},
        {"wait 1.2345", "line 2: \"wait\" needs one number"},
        {"wait 1.-5", "line 2: \"wait\" needs one number"},
        {"release now", "line 2: \"release\" takes no arguments"},
        {"osd", "line 2: unknown command \"osd\""},
    };
    for (const auto& [line, error] : cases) {
        const ScriptParse p = parseScript(std::string("wait 1\n") + line + "\nbogus\n");
        EXPECT_EQ(p.error.rfind(error, 0), 0u) << line << " -> " << p.error;
        EXPECT_TRUE(p.steps.empty());
    }
}

TEST(GestureScript, WaitTakesUpToThreeDecimals)
{
    const std::pair<const char*, std::chrono::microseconds> cases[] = {
        {"wait 0", 0us},           {"wait 8", 8ms},        {"wait 1.5", 1500us},
        {"wait 600.25", 600250us}, {"wait 2.007", 2007us}, {"wait 3600000.000", 3600s},
    };
    for (const auto& [line, wait] : cases) {
        const ScriptParse p = parseScript(line);
        ASSERT_EQ(p.error, "") << line;
        ASSERT_EQ(p.steps.size(), 1u) << line;
        EXPECT_EQ(p.steps[0].wait, wait) << line;
    }
}

struct Played {
    std::chrono::microseconds at;
    ScriptStep step;
};

class RecordingPlayer : public ScriptPlayer {
public:
    std::string perform(const ScriptStep& step) override
    {
        played.push_back({now, step});
        return step.line == failOnLine ? "the monitor is unplugged" : "";
    }
    void waitUntil(std::chrono::microseconds sinceStart) override { now = sinceStart; }

    std::chrono::microseconds now{0};
    std::vector<Played> played;
    int failOnLine = -1;
};

TEST(GestureScript, PlayerWaitsFromTheStartAndStopsAtAFailure)
{
    const ScriptParse p = parseScript("touch 1,1\nwait 8\nwait 2\ntouch 2,2\nwait 9.4\nrelease\nwait 5.6\ntouch 3,3");
    ASSERT_EQ(p.error, "");
    RecordingPlayer player;
    EXPECT_EQ(playScript(p.steps, player), "");
    ASSERT_EQ(player.played.size(), 4u);
    EXPECT_EQ(player.played[1].at, 10ms);
    EXPECT_EQ(player.played[2].at, 19400us);
    EXPECT_EQ(player.played[3].at, 25ms);

    RecordingPlayer failing;
    failing.failOnLine = 6;
    EXPECT_EQ(playScript(p.steps, failing), "line 6: the monitor is unplugged");
    EXPECT_EQ(failing.played.size(), 3u);
}

// ---- the shipped gesture scripts ----

struct Report {
    std::chrono::milliseconds at;
    std::vector<Contact> contacts;
    double cx() const
    {
        return avg([](const Contact& c) -> double { return c.x; });
    }
    double cy() const
    {
        return avg([](const Contact& c) -> double { return c.y; });
    }
    double avg(double (*axis)(const Contact&)) const
    {
        double sum = 0;
        for (const auto& c : contacts)
            sum += axis(c);
        return sum / static_cast<double>(contacts.size());
    }
};

double distance(const Contact& a, const Contact& b)
{
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

std::vector<Report> playGesture(const QString& name)
{
    QFile file(QDir(MONITOR_SIM_GESTURES_DIR).filePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const ScriptParse p = parseScript(file.readAll().toStdString());
    EXPECT_EQ(p.error, "") << name.toStdString();
    RecordingPlayer player;
    EXPECT_EQ(playScript(p.steps, player), "");
    std::vector<Report> reports;
    for (const auto& played : player.played) {
        EXPECT_EQ(played.step.kind, ScriptStep::Kind::Touch) << "gestures only touch";
        reports.push_back({std::chrono::duration_cast<std::chrono::milliseconds>(played.at), played.step.contacts});
    }
    return reports;
}

// The reports of the first run of `fingers` contacts.
std::vector<Report> phase(const std::vector<Report>& reports, std::size_t fingers)
{
    std::vector<Report> out;
    for (const auto& r : reports) {
        if (r.contacts.size() == fingers)
            out.push_back(r);
        else if (!out.empty())
            break;
    }
    return out;
}

void checkTapRun(const std::vector<Report>& run)
{
    ASSERT_FALSE(run.empty());
    for (const auto& r : run)
        EXPECT_LE(distance(r.contacts[0], run[0].contacts[0]), 1.0);
}

void checkSwipe(const std::vector<Report>& run, std::size_t fingers, double threshold, double dx, double dy)
{
    ASSERT_GE(run.size(), 4u);
    for (const auto& r : run)
        ASSERT_EQ(r.contacts.size(), fingers);
    // Every report after the first moves the centre past the threshold along
    // the gesture's axis and stays under it across.
    int moving = 0;
    for (std::size_t i = 1; i < run.size(); ++i) {
        const double mx = run[i].cx() - run[i - 1].cx();
        const double my = run[i].cy() - run[i - 1].cy();
        if (mx == 0 && my == 0)
            continue;  // fingers resting before they move
        ++moving;
        const double along = dx != 0 ? mx * dx : my * dy;
        const double across = dx != 0 ? my : mx;
        EXPECT_GT(along, threshold) << "report " << i;
        EXPECT_LT(std::abs(across), threshold) << "report " << i;
    }
    EXPECT_GE(moving, 3);
}

TEST(ShippedGestures, WhileFingersAreDownReportsComeEvery8To10Ms)
{
    const QStringList names = QDir(MONITOR_SIM_GESTURES_DIR).entryList({"*.txt"}, QDir::Files);
    ASSERT_EQ(names.size(), 9);
    for (const QString& name : names) {
        const auto reports = playGesture(name);
        ASSERT_GE(reports.size(), 2u) << name.toStdString();
        EXPECT_TRUE(reports.back().contacts.empty()) << name.toStdString() << " ends lifted";
        for (std::size_t i = 1; i < reports.size(); ++i) {
            if (reports[i - 1].contacts.empty())
                continue;  // a pause between touches
            const auto gap = (reports[i].at - reports[i - 1].at).count();
            EXPECT_GE(gap, 8) << name.toStdString() << " report " << i;
            EXPECT_LE(gap, 10) << name.toStdString() << " report " << i;
        }
    }
}

TEST(ShippedGestures, TapIsShortAndStill)
{
    const auto reports = playGesture("tap.txt");
    const auto run = phase(reports, 1);
    checkTapRun(run);
    EXPECT_LE((reports.back().at - run.front().at).count(), 200);
}

TEST(ShippedGestures, DoubleTapFitsTheDoubleClickWindow)
{
    const auto reports = playGesture("double-tap.txt");
    std::vector<std::size_t> lifts;
    for (std::size_t i = 0; i < reports.size(); ++i)
        if (reports[i].contacts.empty())
            lifts.push_back(i);
    ASSERT_EQ(lifts.size(), 2u);
    const auto& first = reports[lifts[0] - 1].contacts[0];
    const auto& second = reports[lifts[0] + 1];
    checkTapRun(phase(reports, 1));
    EXPECT_LT((second.at - reports[lifts[0]].at).count(), 150) << "second touch before the single-click timer";
    EXPECT_LE((reports[lifts[1]].at - reports[lifts[0]].at).count(), 300);
    EXPECT_LE(distance(second.contacts[0], first), 50.0);
    EXPECT_LE((reports[lifts[1]].at - second.at).count(), 200);
}

TEST(ShippedGestures, DragTravelsFarFromItsStart)
{
    const auto run = phase(playGesture("drag.txt"), 1);
    ASSERT_FALSE(run.empty());
    EXPECT_GE(distance(run.front().contacts[0], run.back().contacts[0]), 1000.0);
}

TEST(ShippedGestures, MultiFingerGesturesCrossTheirThresholds)
{
    checkSwipe(phase(playGesture("two-finger-scroll.txt"), 2), 2, 30, 0, -1);
    checkSwipe(phase(playGesture("three-finger-swipe-left.txt"), 3), 3, 50, -1, 0);
    checkSwipe(phase(playGesture("three-finger-swipe-right.txt"), 3), 3, 50, 1, 0);
    checkSwipe(phase(playGesture("three-finger-swipe-up.txt"), 3), 3, 50, 0, -1);
}

TEST(ShippedGestures, PinchSpreadsAroundAStillCentre)
{
    const auto run = phase(playGesture("pinch.txt"), 2);
    ASSERT_GE(run.size(), 4u);
    for (std::size_t i = 1; i < run.size(); ++i) {
        EXPECT_LE(std::abs(run[i].cx() - run[i - 1].cx()), 3.0);
        EXPECT_LE(std::abs(run[i].cy() - run[i - 1].cy()), 3.0);
    }
    const double start = distance(run.front().contacts[0], run.front().contacts[1]);
    const double end = distance(run.back().contacts[0], run.back().contacts[1]);
    EXPECT_GT(end - start, 50.0);
}

}  // namespace
