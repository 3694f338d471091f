#pragma once
// Outside programs in the simulated platform: every invocation is recorded;
// a program answers with the result scripted for it, and a program with no
// script does not exist (started == false).

#include "input_relay/platform/platform.h"

#include <QHash>

#include <vector>

namespace tavrix::platform::sim {

struct ProcessInvocation {
    QString program;
    QStringList arguments;
    bool detached = false;
};

class SimProcessRunner : public ProcessRunner {
public:
    ProcessResult run(const QString& program, const QStringList& arguments, int timeoutMs = 30000) override;
    bool startDetached(const QString& program, const QStringList& arguments) override;

    void setResult(const QString& program, ProcessResult result) { m_results.insert(program, std::move(result)); }
    const std::vector<ProcessInvocation>& invocations() const { return m_invocations; }

private:
    QHash<QString, ProcessResult> m_results;
    std::vector<ProcessInvocation> m_invocations;
};

}  // namespace tavrix::platform::sim
