#pragma once
// The live touch view's copy for a bug report: the reports and decisions of
// the last few seconds as plain text, oldest first, one line each, times in
// seconds from the first line. Kept in English and in a fixed shape so that
// a developer (or a script) reads every report the same way:
//
//   TAVRIX touch trace: 3 reports, 1 decision in the 5.0 s up to 2026-01-01 09:00:05.000
//   display rotation 90°, report rate 3/s; times from 2026-01-01 09:00:01.000
//    +0.000  report   1:(1000,1000) 2:(2000,2000)
//    +0.010  gesture  two-finger-scroll -> scroll-down
//    +0.016  report   none
//    +1.500  monitor lost

#include "App/touch/touch_sample_ring.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace tavrix::TouchTraceText {

struct Context {
    int64_t nowMs = 0;      // the scheduler's time of the copy
    QDateTime wallNow;      // the wall clock at that moment
    int64_t spanMs = 5000;  // entries newer than nowMs - spanMs
    int64_t rotation = 0;
    int reportRate = 0;
};

QString format(const TouchSampleRing& ring, const Context& context);

}  // namespace tavrix::TouchTraceText
