#pragma once
// The exit setting as the settings page offers it: the actions in their
// order and the label of each. The action itself and its stored value live
// with the close handling (App/utils/exit_action.h).

#include "App/utils/exit_action.h"
#include "App/utils/localized_text.h"

#include <array>

namespace tavrix {

inline constexpr std::array<ExitAction, 3> kExitActions{ExitAction::askUser, ExitAction::minimizeToTray,
                                                        ExitAction::exitApp};

inline TextKey exitActionLabel(ExitAction action)
{
    switch (action) {
    case ExitAction::minimizeToTray:
        return {"exit_action_minimize_to_tray", "Minimize to System Tray"};
    case ExitAction::exitApp:
        return {"exit_action_exit_app", "Exit Application"};
    case ExitAction::askUser:
        break;
    }
    return {"exit_action_ask_user", "Ask User"};
}

}  // namespace tavrix
