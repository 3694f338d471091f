#pragma once
// What the window's close button does, as the user chose it; the integer
// value is what the preference "exit_action" stores.

#include "App/utils/localized_text.h"

#include <array>

namespace tavrix {

enum class ExitAction { askUser = 0, minimizeToTray = 1, exitApp = 2 };

inline constexpr std::array<ExitAction, 3> kExitActions{ExitAction::askUser, ExitAction::minimizeToTray,
                                                        ExitAction::exitApp};

inline int exitActionValue(ExitAction action)
{
    return int(action);
}

// askUser for a value that matches no action.
inline ExitAction exitActionFromValue(int64_t value)
{
    for (ExitAction action : kExitActions) {
        if (exitActionValue(action) == value)
            return action;
    }
    return ExitAction::askUser;
}

inline TextKey exitActionLabel(ExitAction action)
{
    switch (action) {
    case ExitAction::minimizeToTray: return {"exit_action_minimize_to_tray", "Minimize to System Tray"};
    case ExitAction::exitApp: return {"exit_action_exit_app", "Exit Application"};
    case ExitAction::askUser: break;
    }
    return {"exit_action_ask_user", "Ask User"};
}

}  // namespace tavrix
