// The live view's ring of recent reports: what it keeps when it wraps round,
// how a reader tells it was overtaken, and the report rate over its window.

#include "App/touch/touch_sample_ring.h"

#include <gtest/gtest.h>

using namespace tavrix;

namespace {

TouchContacts oneAt(int x)
{
    TouchContacts contacts;
    contacts.add(TouchPoint{1, x, 0});
    return contacts;
}

TEST(SequenceRing, KeepsTheNewestCapacityEntriesInOrderAcrossTheWrap)
{
    SequenceRing<int> ring(4);
    EXPECT_TRUE(ring.empty());
    for (int i = 0; i < 10; ++i)
        ring.push(i);
    EXPECT_EQ(ring.begin(), 6u);
    EXPECT_EQ(ring.end(), 10u);
    EXPECT_EQ(ring.size(), 4u);
    std::vector<int> kept;
    for (uint64_t s = ring.begin(); s < ring.end(); ++s)
        kept.push_back(ring.at(s));
    EXPECT_EQ(kept, (std::vector<int>{6, 7, 8, 9}));
    EXPECT_EQ(ring.newest(), 9);
}

TEST(SequenceRing, ClearForgetsWhatIsKeptButNumberingGoesOn)
{
    SequenceRing<int> ring(4);
    ring.push(1);
    ring.push(2);
    ring.clear();
    EXPECT_TRUE(ring.empty());
    EXPECT_EQ(ring.begin(), 2u);
    ring.push(3);
    EXPECT_EQ(ring.begin(), 2u);
    EXPECT_EQ(ring.at(2), 3);
    // Once the ring wraps past the clearing point, the overwritten ones count.
    for (int i = 0; i < 6; ++i)
        ring.push(10 + i);
    EXPECT_EQ(ring.begin(), ring.end() - 4);
}

TEST(TouchSampleRing, KeepsReportsAndDecisionsApartEachInTimeOrder)
{
    TouchSampleRing ring(3, 2);
    for (int t = 0; t < 5; ++t)
        ring.addReport(t * 10, oneAt(t));
    ring.addGesture(15, QStringLiteral("tap"), QStringLiteral("click"));
    ring.addMonitorLost(45);
    ring.addGesture(50, QStringLiteral("drag"), QString());
    ASSERT_EQ(ring.reports().size(), 3u);
    EXPECT_EQ(ring.reports().at(ring.reports().begin()).contacts[0].x, 2);
    EXPECT_EQ(ring.reports().newest().atMs, 40);
    ASSERT_EQ(ring.decisions().size(), 2u);
    EXPECT_EQ(ring.decisions().at(ring.decisions().begin()).kind, TouchDecision::Kind::monitorLost);
    EXPECT_EQ(ring.decisions().newest().gesture, QStringLiteral("drag"));
}

// A report counts while it is less than a second old: at exactly a second
// it has left the window.
TEST(TouchSampleRing, ReportRateCountsTheLastSecondAtItsEdges)
{
    TouchSampleRing ring;
    EXPECT_EQ(ring.reportRate(0), 0);
    for (int64_t t = 1000; t < 2000; t += 8)  // 125 reports, 8 ms apart
        ring.addReport(t, oneAt(0));
    EXPECT_EQ(ring.reportRate(1992), 125);
    EXPECT_EQ(ring.reportRate(1999), 125);
    EXPECT_EQ(ring.reportRate(2000), 124);  // the one at 1000 is a second old
    EXPECT_EQ(ring.reportRate(2007), 124);
    EXPECT_EQ(ring.reportRate(2008), 123);
    EXPECT_EQ(ring.reportRate(3000), 0);
    EXPECT_EQ(ring.reportRate(2991), 1);
}

TEST(TouchSampleRing, ReportRateStillCountsWhenTheRingHasWrapped)
{
    TouchSampleRing ring(100, 4);
    for (int64_t t = 0; t < 5000; ++t)  // the 1 ms poll, each read a report
        ring.addReport(t, oneAt(0));
    // Only the newest 100 are kept: the rate cannot claim more than it has.
    EXPECT_EQ(ring.reportRate(4999), 100);
}

}  // namespace
