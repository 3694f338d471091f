#pragma once
// Gesture scripts: one command per line (`plug`, `unplug`, `touch X,Y ...`,
// `release`, `wait MS`, MS with up to three decimals), `#` starts a comment,
// blank lines are skipped.

#include "touch_report.h"

#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrix::monitorsim {

struct ScriptStep {
    enum class Kind { Plug, Unplug, Touch, Wait };
    Kind kind = Kind::Touch;
    std::vector<Contact> contacts;      // Touch; empty = release
    std::chrono::microseconds wait{0};  // Wait
    int line = 0;
};

// "X,Y" words in panel units; on failure returns false and says why.
bool parseContacts(std::span<const std::string> words, std::vector<Contact>& out, std::string& error);

// One command (the words of a line or of the command line) as a step.
bool parseStep(std::span<const std::string> words, ScriptStep& out, std::string& error);

struct ScriptParse {
    std::vector<ScriptStep> steps;
    std::string error;  // "line N: ..." for the first bad line
};
ScriptParse parseScript(std::string_view text);

// Carries out steps; waits are measured from the start of the script, so the
// time a step takes does not delay the ones after it.
class ScriptPlayer {
public:
    virtual ~ScriptPlayer() = default;
    virtual std::string perform(const ScriptStep& step) = 0;  // error text, empty on success
    virtual void waitUntil(std::chrono::microseconds sinceStart) = 0;
};

// Empty on success, else "line N: <error>" of the step that failed.
std::string playScript(std::span<const ScriptStep> steps, ScriptPlayer& player);

}  // namespace tavrix::monitorsim
