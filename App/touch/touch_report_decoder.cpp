/*
 * Unpacks one raw panel report into its touching contacts and renders them for the touch log. No
 * state is kept between reports, and a short report yields nullopt, not an empty set.
 */
#include "App/touch/touch_report_decoder.h"

namespace tavrix::TouchReport {

namespace {

int readU16(std::span<const uint8_t> block, size_t offset)
{
    return int(block[offset]) | (int(block[offset + 1]) << 8);
}

}  // namespace

std::optional<TouchContacts> decode(std::span<const uint8_t> block)
{
    // Ten 8-byte slots end at byte 79, so this check covers the reads below; the tail of a longer
    // block is ignored.
    if (block.size() < kSize)
        return std::nullopt;
    TouchContacts contacts;
    for (int slot = 0; slot < kSlots; ++slot) {
        const size_t base = size_t(slot * kSlotSize);
        const bool flagged = block[base + 1] != 0;
        const int x = readU16(block, base + 3);
        const int y = readU16(block, base + 5);
        const bool marked = block[base + 7] == kContactMarker;
        // Ids come from the slot, not the count: contacts in slots 0 and 2 get ids 1 and 3.
        if (flagged && marked && x <= kMaxUnit && y <= kMaxUnit)
            contacts.add(TouchPoint{slot + 1, x, y});
    }
    return contacts;
}

QString logLine(const TouchContacts& contacts)
{
    if (contacts.empty())
        return QStringLiteral("无触摸点");
    QString line;
    for (const TouchPoint& p : contacts) {
        if (!line.isEmpty())
            line += u'\n';
        line += QStringLiteral("触摸点%1: X=%2, Y=%3 按下").arg(p.id).arg(p.x).arg(p.y);
    }
    return line;
}

}  // namespace tavrix::TouchReport
