#include "App/utils/exit_action.h"

namespace tavrix {

ExitAction exitActionFromValue(int64_t value)
{
    for (ExitAction action : {ExitAction::askUser, ExitAction::minimizeToTray, ExitAction::exitApp}) {
        if (exitActionValue(action) == value)
            return action;
    }
    return ExitAction::askUser;
}

}  // namespace tavrix
