#include "App/widgets/session_notice.h"

#include "engine/desktop_session.h"

namespace tavrix {

QString SessionNotice::text()
{
    return engine::isWaylandSession() ? engine::waylandSessionNotice() : QString();
}

}  // namespace tavrix
