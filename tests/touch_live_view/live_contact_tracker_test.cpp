// What the live view draws from the sampled reports: contacts down, lifted
// ones fading, a tap between two looks, a ring that overtook its reader, and
// the monitor going away mid-gesture.

#include "App/app/modules/touch_live_view/live_contact_tracker.h"

#include <gtest/gtest.h>

using namespace tavrix;

namespace {

TouchContacts contacts(std::initializer_list<TouchPoint> points)
{
    TouchContacts c;
    for (const TouchPoint& p : points)
        c.add(p);
    return c;
}

class Tracker : public testing::Test {
protected:
    TouchSampleRing ring;
    LiveContactTracker tracker;

    void report(int64_t t, std::initializer_list<TouchPoint> points) { ring.addReport(t, contacts(points)); }
    std::vector<DrawnContact> look(int64_t now)
    {
        tracker.follow(ring.reports(), now);
        return tracker.drawn(now);
    }
};

TEST_F(Tracker, FingersLandingAReportApartAreBothDownAtTheirLastPlaces)
{
    report(0, {{1, 100, 200}});
    report(8, {{1, 110, 200}, {2, 900, 200}});
    report(16, {{1, 120, 210}, {2, 910, 220}});
    EXPECT_EQ(look(20), (std::vector<DrawnContact>{{1, 120, 210, true, 1.0}, {2, 910, 220, true, 1.0}}));
}

TEST_F(Tracker, ALiftedContactStaysWhereItWasAndFadesOut)
{
    report(0, {{1, 100, 200}, {2, 900, 200}});
    report(8, {{2, 905, 200}});  // finger 1 lifted at 8
    const auto half = look(8 + LiveContactTracker::kFadeMs / 2);
    ASSERT_EQ(half.size(), 2u);
    EXPECT_EQ(half[0], (DrawnContact{1, 100, 200, false, 0.5}));
    EXPECT_TRUE(half[1].down);
    EXPECT_EQ(look(8 + LiveContactTracker::kFadeMs - 1).size(), 2u);
    const auto gone = look(8 + LiveContactTracker::kFadeMs);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].id, 2);
}

TEST_F(Tracker, ATapBetweenTwoLooksIsStillSeenFading)
{
    EXPECT_TRUE(look(0).empty());
    report(5, {{1, 2048, 2048}});
    report(13, {});
    const auto drawn = look(33);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FALSE(drawn[0].down);
    EXPECT_EQ(drawn[0].x, 2048);
    EXPECT_LT(drawn[0].opacity, 1.0);
}

TEST_F(Tracker, ALandingAgainAfterALiftIsDownAgain)
{
    report(0, {{1, 100, 100}});
    report(8, {});
    look(10);
    report(20, {{1, 300, 300}});
    EXPECT_EQ(look(30), (std::vector<DrawnContact>{{1, 300, 300, true, 1.0}}));
}

TEST_F(Tracker, IdsPastTheColourTableAreFollowedLikeAnyOther)
{
    report(0, {{10, 1, 2}, {11, 3, 4}, {0, 5, 6}});
    const auto drawn = look(1);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].id, 0);
    EXPECT_EQ(drawn[2], (DrawnContact{11, 3, 4, true, 1.0}));
}

TEST_F(Tracker, AReaderOvertakenByTheRingStartsAtItsOldestReport)
{
    TouchSampleRing small(2, 2);
    small.addReport(0, contacts({{1, 1, 1}}));  // overwritten before the look
    small.addReport(1, contacts({{2, 2, 2}}));
    small.addReport(2, contacts({{2, 3, 3}}));
    tracker.follow(small.reports(), 3);
    const auto drawn = tracker.drawn(3);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], (DrawnContact{2, 3, 3, true, 1.0}));
}

TEST_F(Tracker, ClearingDropsEveryContactAtOnceAndSkipsWhatCameBefore)
{
    report(0, {{1, 100, 100}, {2, 200, 200}});
    look(1);
    tracker.clear(ring.reports());
    EXPECT_TRUE(tracker.drawn(2).empty());
    EXPECT_TRUE(look(3).empty()) << "the reports before the clearing are not followed again";
}

}  // namespace
