#pragma once
// The route guard of the home route. It redirects nowhere and changes
// nothing; it is the place where a guard of the home route would go.

#include <QString>

#include <optional>

namespace tavrix {

class SocketMiddleware {
public:
    // The route to go to instead of `route`; none means go on.
    static std::optional<QString> redirect(const QString& route);
};

}  // namespace tavrix
