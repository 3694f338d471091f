// The text the live view copies for a bug report, case by case.

#include "App/app/modules/touch_live_view/touch_trace_text.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tavrix;

namespace {

TouchContacts contacts(std::initializer_list<TouchPoint> points)
{
    TouchContacts c;
    for (const TouchPoint& p : points)
        c.add(p);
    return c;
}

struct TraceCase {
    const char* name;
    std::function<void(TouchSampleRing&)> fill;
    int64_t nowMs;
    const char* expected;
};

void PrintTo(const TraceCase& c, std::ostream* os)
{
    *os << c.name;
}

class TraceText : public testing::TestWithParam<TraceCase> { };

TEST_P(TraceText, ReadsAsExpected)
{
    const TraceCase& c = GetParam();
    TouchSampleRing ring;
    c.fill(ring);
    TouchTraceText::Context context;
    context.nowMs = c.nowMs;
    context.wallNow = QDateTime(QDate(2026, 1, 1), QTime(9, 0, 10), Qt::UTC);
    context.spanMs = 5000;
    context.rotation = 90;
    context.reportRate = 125;
    EXPECT_EQ(TouchTraceText::format(ring, context).toStdString(), std::string(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TraceText,
    testing::Values(TraceCase{"nothing", [](TouchSampleRing&) {}, 10000,
                              "TAVRIX touch trace: 0 reports, 0 decisions in the 5.0 s up to 2026-01-01 09:00:10.000\n"
                              "display rotation 90°, report rate 125/s; nothing arrived\n"},
                    TraceCase{"a scroll: fingers a report apart, the gesture after the report that made it, the lift",
                              [](TouchSampleRing& r) {
                                  r.addReport(7000, contacts({{1, 1000, 1000}}));
                                  r.addReport(7008, contacts({{1, 1000, 1010}, {2, 2000, 1010}}));
                                  r.addReport(7016, contacts({{1, 1000, 1060}, {2, 2000, 1060}}));
                                  r.addGesture(7016, QStringLiteral("two-finger-scroll"),
                                               QStringLiteral("scroll-down"));
                                  r.addReport(7024, contacts({{2, 2000, 1062}}));
                                  r.addReport(8032, contacts({}));
                              },
                              10000,
                              "TAVRIX touch trace: 5 reports, 1 decision in the 5.0 s up to 2026-01-01 09:00:10.000\n"
                              "display rotation 90°, report rate 125/s; times from 2026-01-01 09:00:07.000\n"
                              "  +0.000  report   1:(1000,1000)\n"
                              "  +0.008  report   1:(1000,1010) 2:(2000,1010)\n"
                              "  +0.016  report   1:(1000,1060) 2:(2000,1060)\n"
                              "  +0.016  gesture  two-finger-scroll -> scroll-down\n"
                              "  +0.024  report   2:(2000,1062)\n"
                              "  +1.032  report   none\n"},
                    TraceCase{"only the last five seconds: a report exactly five seconds old is left out",
                              [](TouchSampleRing& r) {
                                  r.addReport(4000, contacts({{1, 1, 1}}));
                                  r.addGesture(4500, QStringLiteral("tap"), QStringLiteral("click"));
                                  r.addReport(5000, contacts({{1, 2, 2}}));
                                  r.addReport(5001, contacts({{1, 3, 3}}));
                              },
                              10000,
                              "TAVRIX touch trace: 1 report, 0 decisions in the 5.0 s up to 2026-01-01 09:00:10.000\n"
                              "display rotation 90°, report rate 125/s; times from 2026-01-01 09:00:05.001\n"
                              "  +0.000  report   1:(3,3)\n"},
                    TraceCase{"the monitor pulled out mid-gesture, a gesture without an action",
                              [](TouchSampleRing& r) {
                                  r.addGesture(9000, QStringLiteral("long-press"), QString());
                                  r.addReport(9100, contacts({{1, 10, 20}, {2, 30, 40}}));
                                  r.addMonitorLost(9105);
                              },
                              10000,
                              "TAVRIX touch trace: 1 report, 2 decisions in the 5.0 s up to 2026-01-01 09:00:10.000\n"
                              "display rotation 90°, report rate 125/s; times from 2026-01-01 09:00:09.000\n"
                              "  +0.000  gesture  long-press\n"
                              "  +0.100  report   1:(10,20) 2:(30,40)\n"
                              "  +0.105  monitor lost\n"},
                    TraceCase{"ids past ten and the panel's far corner as they came",
                              [](TouchSampleRing& r) {
                                  r.addReport(9999, contacts({{12, 4096, 4096}}));
                              },
                              10000,
                              "TAVRIX touch trace: 1 report, 0 decisions in the 5.0 s up to 2026-01-01 09:00:10.000\n"
                              "display rotation 90°, report rate 125/s; times from 2026-01-01 09:00:09.999\n"
                              "  +0.000  report   12:(4096,4096)\n"}));

}  // namespace
