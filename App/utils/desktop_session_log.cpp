#include "App/utils/desktop_session_log.h"

#include "App/utils/log.h"
#include "engine/desktop_session.h"

namespace tavrix {

void logDesktopSession()
{
    if (engine::isWaylandSession())
        Log::w(engine::waylandSessionNotice());
}

}  // namespace tavrix
