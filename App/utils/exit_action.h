#pragma once
// What closing the main window does (the user's exit setting, stored as its
// value under the preference "exit_action"), the close dialog's answers, and
// the source of the setting the close handling reads.

#include <QCoro/QCoroTask>

#include <cstdint>

namespace tavrix {

enum class ExitAction { askUser = 0, minimizeToTray = 1, exitApp = 2 };

// The action stored as `value`; askUser when none matches.
ExitAction exitActionFromValue(int64_t value);
inline int exitActionValue(ExitAction action)
{
    return static_cast<int>(action);
}

enum class CloseAction { minimizeToTray, exitApp, cancel };

struct CloseDialogResult {
    CloseAction action = CloseAction::cancel;
    bool doNotRemind = false;
};

// Reads and saves the exit setting (the application settings controller).
class ExitSettings {
public:
    virtual ~ExitSettings() = default;
    virtual ExitAction exitAction() const = 0;
    virtual QCoro::Task<void> setExitAction(ExitAction action) = 0;
};

}  // namespace tavrix
