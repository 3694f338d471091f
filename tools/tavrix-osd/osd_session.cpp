#include "tools/tavrix-osd/osd_session.h"

namespace tavrix::osdcli {

namespace {
constexpr int64_t kWaitStepMs = 10;
}

OsdSession::OsdSession(DisplaySettingsController& controller, Scheduler& scheduler, QTextStream& out, QTextStream& err)
    : m_controller(controller), m_scheduler(scheduler), m_out(out), m_err(err)
{
    connect(&m_controller, &DisplaySettingsController::osdResponseReceived, this,
            [this](int code) { m_pending.erase(code); });
}

QCoro::Task<std::set<int>> OsdSession::ask(std::set<int> codes)
{
    m_pending = codes;
    bool first = true;
    for (int code : codes) {
        if (!first)
            co_await m_scheduler.delay(kQueryGapMs);
        first = false;
        m_controller.queryOSDSetting(static_cast<osd::Code>(code));
    }
    const int64_t deadline = m_scheduler.nowMs() + kAnswerTimeoutMs;
    while (!m_pending.empty() && m_scheduler.nowMs() < deadline)
        co_await m_scheduler.delay(std::min(kWaitStepMs, deadline - m_scheduler.nowMs()));
    co_return m_pending;
}

void OsdSession::printField(const osd::Setting& setting)
{
    m_out << formatFieldValue(setting.field, m_controller.property(setting.field)) << Qt::endl;
}

QCoro::Task<int> OsdSession::run(OsdCommand command)
{
    using Action = OsdCommand::Action;
    switch (command.action) {
    case Action::get:
    case Action::set: {
        const int code = static_cast<int>(command.setting->code);
        if (command.action == Action::set)
            m_controller.setDeviceSetting(command.setting->code, command.value);
        // A set is confirmed by reading the setting back.
        std::set<int> codes;
        codes.insert(code);
        const std::set<int> unanswered = co_await ask(codes);
        if (!unanswered.empty()) {
            m_err << QStringLiteral("tavrix-osd: the monitor did not answer") << Qt::endl;
            co_return kExitNoAnswer;
        }
        printField(*command.setting);
        co_return kExitOk;
    }
    case Action::reset: {
        m_controller.resetOSDMenu();
        std::set<int> codes;
        codes.insert(static_cast<int>(osd::Code::brightness));  // any answer shows the monitor is there
        const std::set<int> unanswered = co_await ask(codes);
        if (!unanswered.empty()) {
            m_err << QStringLiteral("tavrix-osd: the monitor did not answer after the reset") << Qt::endl;
            co_return kExitNoAnswer;
        }
        co_return kExitOk;
    }
    case Action::dump: {
        std::set<int> codes;
        for (const osd::Setting& setting : osd::settings()) {
            if (isToolSetting(setting))
                codes.insert(static_cast<int>(setting.code));
        }
        const std::set<int> missing = co_await ask(codes);
        if (missing.size() == codes.size()) {
            m_err << QStringLiteral("tavrix-osd: the monitor did not answer") << Qt::endl;
            co_return kExitNoAnswer;
        }
        for (const osd::Setting& setting : osd::settings()) {
            if (!isToolSetting(setting))
                continue;
            if (missing.count(static_cast<int>(setting.code))) {
                m_err << QStringLiteral("tavrix-osd: no answer for ") << setting.field << Qt::endl;
                continue;
            }
            m_out << setting.field << ' ';
            printField(setting);
        }
        co_return kExitOk;
    }
    }
    co_return kExitUsage;
}

}  // namespace tavrix::osdcli
