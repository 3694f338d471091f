#pragma once
// The touch panel's 84-byte input report: ten 8-byte slots, each with a
// contact flag (byte 1), X and Y as little-endian 16-bit values (bytes 3-4,
// 5-6) and a marker (byte 7) that must be 0x30. Positions run 0..4096.

#include "App/model/touch_point.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tavrix {

// The contacts of one report in slot order (at most ten); a fixed array so
// that decoding a report at 1 kHz does not allocate.
class TouchContacts {
public:
    static constexpr int kMaxContacts = 10;

    void add(const TouchPoint& point) { m_points[size_t(m_count++)] = point; }
    int size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const TouchPoint& operator[](int i) const { return m_points[size_t(i)]; }
    const TouchPoint* begin() const { return m_points.data(); }
    const TouchPoint* end() const { return m_points.data() + m_count; }

private:
    std::array<TouchPoint, kMaxContacts> m_points{};
    int m_count = 0;
};

namespace TouchReport {
inline constexpr size_t kSize = 84;
inline constexpr int kSlots = 10;
inline constexpr int kSlotSize = 8;
inline constexpr uint8_t kContactMarker = 0x30;
inline constexpr int kMaxUnit = 4096;

// nullopt for a block shorter than a report (it is ignored entirely).
std::optional<TouchContacts> decode(std::span<const uint8_t> block);

// The touch log line of one report: "无触摸点", or one
// "触摸点<id>: X=<x>, Y=<y> 按下" per contact joined by line breaks.
QString logLine(const TouchContacts& contacts);
}  // namespace TouchReport

}  // namespace tavrix
