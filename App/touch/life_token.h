#pragma once
// Lets a coroutine that waited find out whether its owner still lives:
// take watch() before the wait, test expired() after it.

#include <memory>

namespace tavrix {

class LifeToken {
public:
    using Watch = std::weak_ptr<const char>;
    Watch watch() const { return m_token; }

private:
    std::shared_ptr<const char> m_token = std::make_shared<const char>('\0');
};

}  // namespace tavrix
