#include "App/app/middleware/socket_middleware.h"

namespace tavrix {

std::optional<QString> SocketMiddleware::redirect(const QString&)
{
    return std::nullopt;
}

}  // namespace tavrix
