// libFuzzer target for the touch panel's input report: any block decodes or is
// refused as too short, every contact is a flagged and marked slot inside the
// panel, and the log line names each contact.

#include "App/touch/touch_report_decoder.h"
#include "fuzz/fuzz_check.h"

using namespace tavrix;
using tavrix::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> block(data, size);
    const auto contacts = TouchReport::decode(block);
    require(contacts.has_value() == (size >= TouchReport::kSize), "only short blocks are refused");
    if (!contacts)
        return 0;

    int previousId = 0;
    for (const TouchPoint& p : *contacts) {
        require(p.id > previousId && p.id <= TouchReport::kSlots, "contacts come in slot order");
        previousId = p.id;
        const size_t base = size_t(p.id - 1) * TouchReport::kSlotSize;
        require(data[base + 1] != 0 && data[base + 7] == TouchReport::kContactMarker,
                "a contact is flagged and marked");
        require(p.x >= 0 && p.x <= TouchReport::kMaxUnit && p.y >= 0 && p.y <= TouchReport::kMaxUnit,
                "a contact lies on the panel");
    }
    const QString line = TouchReport::logLine(*contacts);
    require(contacts->empty() ? !line.isEmpty() : line.count(u'\n') == contacts->size() - 1,
            "the log line has one line per contact");
    return 0;
}
