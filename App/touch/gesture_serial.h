#pragma once
// Which gesture (first finger down to last finger up) a plugin wait belongs
// to. A handler takes the tag before it waits and, once the reply is back,
// writes its gesture state only while that gesture is still the current one,
// so a late reply never leaks into the next gesture.

#include <cstdint>

namespace tavrix {

class GestureSerial {
public:
    using Tag = uint64_t;

    Tag current() const { return m_serial; }
    bool isCurrent(Tag tag) const { return tag == m_serial; }
    // All fingers lifted, or the touch stream broke off.
    void next() { ++m_serial; }

private:
    Tag m_serial = 0;
};

}  // namespace tavrix
