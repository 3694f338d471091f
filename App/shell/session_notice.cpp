#include "App/shell/session_notice.h"

#include "App/utils/desktop_session_log.h"

namespace tavrix {

QString SessionNotice::text()
{
    return desktopSessionNotice();
}

}  // namespace tavrix
