#pragma once
// The panel's 84-byte input report: ten 8-byte contact slots followed by four
// trailer bytes.
//
//   slot i at 8*i:  +0 report id 0x01 (slot 0) / 0 (others), +1 tip flag,
//                   +2 contact number, +3..4 X (LE), +5..6 Y (LE),
//                   +7 0x30 when the slot holds a contact
//   80: number of contacts, 81..83: 0

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace tavrix::monitorsim {

inline constexpr std::size_t kTouchReportSize = 84;
inline constexpr std::size_t kMaxContacts = 10;
inline constexpr std::uint16_t kMaxTouchUnit = 4096;

struct Contact {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    bool operator==(const Contact&) const = default;
};

using TouchReport = std::array<std::uint8_t, kTouchReportSize>;

// Empty string when the contacts fit the panel, otherwise why they do not.
std::string validateContacts(std::span<const Contact> contacts);

// Contacts fill slots in order. Callers validate first; out-of-range input is
// a programming error and yields a report without contacts.
TouchReport encodeTouchReport(std::span<const Contact> contacts);

}  // namespace tavrix::monitorsim
