#include "touch_report.h"

namespace tavrix::monitorsim {

namespace {
constexpr std::uint8_t kReportId = 0x01;
constexpr std::uint8_t kContactMarker = 0x30;
constexpr std::size_t kSlotSize = 8;
constexpr std::size_t kCountOffset = 80;
}  // namespace

std::string validateContacts(std::span<const Contact> contacts)
{
    if (contacts.size() > kMaxContacts)
        return "at most " + std::to_string(kMaxContacts) + " contacts fit in one report, got "
            + std::to_string(contacts.size());
    for (const auto& c : contacts) {
        if (c.x > kMaxTouchUnit || c.y > kMaxTouchUnit)
            return "contact " + std::to_string(c.x) + "," + std::to_string(c.y) + " is outside the panel (0.."
                + std::to_string(kMaxTouchUnit) + ")";
    }
    return {};
}

TouchReport encodeTouchReport(std::span<const Contact> contacts)
{
    TouchReport report{};
    report[0] = kReportId;
    if (!validateContacts(contacts).empty())
        return report;
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        std::uint8_t* slot = report.data() + i * kSlotSize;
        slot[1] = 0x01;
        slot[2] = static_cast<std::uint8_t>(i);
        slot[3] = static_cast<std::uint8_t>(contacts[i].x & 0xFF);
        slot[4] = static_cast<std::uint8_t>(contacts[i].x >> 8);
        slot[5] = static_cast<std::uint8_t>(contacts[i].y & 0xFF);
        slot[6] = static_cast<std::uint8_t>(contacts[i].y >> 8);
        slot[7] = kContactMarker;
    }
    report[kCountOffset] = static_cast<std::uint8_t>(contacts.size());
    return report;
}

}  // namespace tavrix::monitorsim
