#pragma once
// Outside programs through QProcess. A program that does not exist or cannot
// be executed gives started == false, found out before any QProcess is made
// (a failed start would keep one descriptor for good).

#include "input_relay/platform/platform.h"

namespace tavrix::platform {

class QProcessRunner : public ProcessRunner {
public:
    ProcessResult run(const QString& program, const QStringList& arguments, int timeoutMs = 30000) override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
};

}  // namespace tavrix::platform
