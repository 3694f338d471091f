#pragma once
// The one answer to "does my owner still live after this wait": an owner
// holds a LifeToken, and its coroutines wait through untilClosed
// (guarded_wait.h), which ends them when the token has ended. The token ends when its owner is destroyed, or earlier
// with end() (a controller's ends when the registry closes it, so work that
// resumes between the close and the deferred deletion stops as well).

#include <memory>

namespace tavrix {

class LifeToken {
public:
    using Watch = std::weak_ptr<const char>;
    Watch watch() const { return m_token; }
    // Every watch taken so far, and every later one, reads expired.
    void end() { m_token.reset(); }
    bool ended() const { return !m_token; }

private:
    std::shared_ptr<const char> m_token = std::make_shared<const char>('\0');
};

}  // namespace tavrix
