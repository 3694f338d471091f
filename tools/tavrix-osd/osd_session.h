#pragma once
// Runs one tavrix-osd command against a connected controller: sends the
// reports and waits (up to a second) for the monitor's answers.

#include "App/app/services/display_settings_controller.h"
#include "tools/tavrix-osd/osd_command.h"

#include <QCoro/QCoroTask>
#include <QTextStream>

#include <set>

namespace tavrix::osdcli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitNoAnswer = 1;
inline constexpr int kExitUsage = 2;

class OsdSession : public QObject {
    Q_OBJECT
public:
    OsdSession(DisplaySettingsController& controller, Scheduler& scheduler, QTextStream& out, QTextStream& err);

    QCoro::Task<int> run(OsdCommand command);

    static constexpr int64_t kAnswerTimeoutMs = 1000;
    static constexpr int64_t kQueryGapMs = 20;

private:
    // Queries the codes (paced like the application does) and waits until all
    // have answered or the timeout has passed; the codes still unanswered.
    QCoro::Task<std::set<int>> ask(std::set<int> codes);
    void printField(const osd::Setting& setting);

    DisplaySettingsController& m_controller;
    Scheduler& m_scheduler;
    QTextStream& m_out;
    QTextStream& m_err;
    std::set<int> m_pending;
};

}  // namespace tavrix::osdcli
