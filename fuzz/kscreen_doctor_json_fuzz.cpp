// libFuzzer target for what kscreen-doctor -j prints, read as KDE Plasma's
// display layout: any text parses or fails with a message, and a parsed
// layout can be read and written back by the whole display system without
// overflowing or leaving its bounds.

#include "fuzz/fuzz_check.h"
#include "input_relay/platform/compositor/compositor_layout.h"
#include "input_relay/platform/kwin/kscreen_doctor_config.h"

#include <cmath>

using namespace tavrix::platform;
using namespace tavrix::platform::compositor;
using tavrix::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    auto layout = kwin::parseKScreenJson(json, &error);
    require(layout.has_value() == error.isEmpty(), "a failure says why, a success does not");
    if (!layout)
        return 0;
    require(outsideLimits(*layout).isEmpty(), "what parses keeps the limits");
    size_t enabled = 0;
    for (const Output& output : layout->outputs) {
        require(output.currentMode >= -1 && output.currentMode < int(output.modes.size()),
                "the current mode is one of its modes");
        const auto record = recordFor(*layout, output);
        require(record.has_value() == (output.current() != nullptr),
                "an enabled output reads, a disabled one does not");
        if (!record)
            continue;
        ++enabled;
        require(record->bounds.width > 0 && record->bounds.height > 0 && std::isfinite(record->bounds.x)
                    && std::isfinite(record->bounds.y),
                "an enabled output has a place and a size");
        require(record->allModes && !record->allModes->empty(), "an enabled output lists its modes");
    }
    require(enabledDisplays(*layout).size() == enabled, "the display list is the enabled outputs");
    require(layout->main() != nullptr || enabled == 0, "a layout with outputs has a main one");

    // Turning and moving whatever was read keeps the arithmetic in range.
    Layout changed = *layout;
    for (Output& output : changed.outputs) {
        if (!output.current())
            continue;
        const QRect before = layoutRect(output, changed.units);
        output.transform = *transformFor(90, output.transform);
        keepNeighboursAdjacent(changed, output, before);
    }
    moveToOrigin(changed);
    const QStringList arguments = kwin::applyArguments(changed);
    require(arguments.size() >= qsizetype(4 * enabled), "every enabled output is written back");
    return 0;
}
