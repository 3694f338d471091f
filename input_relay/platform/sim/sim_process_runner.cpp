#include "input_relay/platform/sim/sim_process_runner.h"

namespace tavrix::platform::sim {

ProcessResult SimProcessRunner::run(const QString& program, const QStringList& arguments, int)
{
    m_invocations.push_back({program, arguments, false});
    return m_results.value(program, ProcessResult{});
}

bool SimProcessRunner::startDetached(const QString& program, const QStringList& arguments)
{
    m_invocations.push_back({program, arguments, true});
    return m_results.contains(program) && m_results.value(program).started;
}

}  // namespace tavrix::platform::sim
