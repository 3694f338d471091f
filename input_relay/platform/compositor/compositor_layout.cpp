/*
 * Turns a compositor's layout into the ids, bounds and records the plugin reads, and adjusts a
 * layout that is about to be written back. Outputs and modes are matched by hashing their names
 * again. Output::current() decides whether an output counts as enabled, and layoutRect() gives the
 * turned and scaled rectangle that both records and neighbour shifts rest on. In a mode or
 * rotation change, keepNeighboursAdjacent() needs the rectangle from before the edit,
 * moveToOrigin() follows it, and differences() judges what the compositor reports back.
 */
#include "input_relay/platform/compositor/compositor_layout.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>

namespace tavrix::platform::compositor {

const OutputMode* Output::current() const
{
    // An index outside `modes` counts as switched off, so callers test one pointer for both cases.
    if (!enabled || currentMode < 0 || currentMode >= int(modes.size()))
        return nullptr;
    return &modes[size_t(currentMode)];
}

Output* Layout::find(DisplayId id)
{
    for (auto& output : outputs)
        if (displayIdFor(output.connector) == id)
            return &output;
    return nullptr;
}

const Output* Layout::find(DisplayId id) const
{
    return const_cast<Layout*>(this)->find(id);
}

const Output* Layout::main() const
{
    const Output* firstEnabled = nullptr;
    const Output* atOrigin = nullptr;
    for (const auto& output : outputs) {
        // Comes before the primary test, so a switched-off output that still carries the primary
        // flag is passed over.
        if (!output.current())
            continue;
        if (output.primary)
            return &output;
        if (!firstEnabled)
            firstEnabled = &output;
        if (!atOrigin && output.position == QPoint(0, 0))
            atOrigin = &output;
    }
    return atOrigin ? atOrigin : firstEnabled;
}

namespace {
uint64_t fnv1a(const QString& text, uint64_t basis, uint64_t prime)
{
    uint64_t hash = basis;
    for (const char byte : text.toUtf8()) {
        // The cast matters where char is signed: a UTF-8 byte above 127 would otherwise be
        // sign-extended and flip the upper bits of the hash too.
        hash ^= uint8_t(byte);
        hash *= prime;
    }
    return hash;
}
}  // namespace

QString outsideLimits(const Layout& layout)
{
    constexpr int kMaxPixels = 65535;
    constexpr int kMaxPosition = 1 << 20;
    for (const auto& output : layout.outputs) {
        // The refresh rate is tested as a negated range because NaN fails both comparisons and is
        // therefore refused; the scale below is tested the same way.
        for (const auto& mode : output.modes)
            if (mode.width < 1 || mode.width > kMaxPixels || mode.height < 1 || mode.height > kMaxPixels
                || !(mode.refreshRate >= 0 && mode.refreshRate < 10000))
                return QStringLiteral("output %1 has a mode of %2x%3 @ %4 Hz")
                    .arg(output.connector)
                    .arg(mode.width)
                    .arg(mode.height)
                    .arg(mode.refreshRate);
        if (std::abs(output.position.x()) > kMaxPosition || std::abs(output.position.y()) > kMaxPosition)
            return QStringLiteral("output %1 is placed at (%2,%3)")
                .arg(output.connector)
                .arg(output.position.x())
                .arg(output.position.y());
        if (!(output.scale >= 0.1 && output.scale <= 10))
            return QStringLiteral("output %1 has scale %2").arg(output.connector).arg(output.scale);
        if (output.transform < 0 || output.transform > 7)
            return QStringLiteral("output %1 has transform %2").arg(output.connector).arg(output.transform);
    }
    return {};
}

DisplayId displayIdFor(const QString& connector)
{
    const auto id = DisplayId(fnv1a(connector, 2166136261u, 16777619u));
    // 0 is kept free to mean no display, as mainDisplay() returns it.
    return id == 0 ? 1 : id;
}

uint64_t modeIdFor(const QString& compositorModeId)
{
    return fnv1a(compositorModeId, 14695981039346656037ull, 1099511628211ull);
}

int clockwiseDegrees(int transform)
{
    // Masking with 3 drops the flip bit, so transforms 1 and 5 both give 270. The remainder turns
    // the 360 of transform 0 into 0.
    return (360 - 90 * (transform & 3)) % 360;
}

std::optional<int> transformFor(int clockwise, int currentTransform)
{
    if (clockwise != 0 && clockwise != 90 && clockwise != 180 && clockwise != 270)
        return std::nullopt;
    // The reverse of clockwiseDegrees(), with the flip bit taken from the current transform: 90
    // degrees gives 3 for an unflipped output and 7 for a flipped one.
    return ((360 - clockwise) % 360) / 90 | (currentTransform & 4);
}

double unitsPerPixel(const Output& output, LayoutUnits units)
{
    // A zero, negative or NaN scale counts as 1, which keeps the division below from yielding a
    // useless factor.
    if (units == LayoutUnits::physical || !(output.scale > 0))
        return 1.0;
    return 1.0 / output.scale;
}

QRect layoutRect(const Output& output, LayoutUnits units)
{
    const OutputMode* mode = output.current();
    if (!mode)
        return {};
    // Odd transforms are quarter turns, flipped or not, and swap the sides. A 3840x2160 mode at
    // scale 1.5 in a logical layout covers 2560x1440 units, or 1440x2560 when turned.
    const bool turned = output.transform & 1;
    const double perPixel = unitsPerPixel(output, units);
    const int width = int(std::lround((turned ? mode->height : mode->width) * perPixel));
    const int height = int(std::lround((turned ? mode->width : mode->height) * perPixel));
    return {output.position, QSize(width, height)};
}

namespace {
DisplayMode displayMode(const Output& output, const OutputMode& mode, LayoutUnits units)
{
    const double perPixel = unitsPerPixel(output, units);
    DisplayMode result;
    result.modeId = modeIdFor(mode.id);
    result.pixelWidth = mode.width;
    result.pixelHeight = mode.height;
    // Mode sizes stay unturned here, unlike the bounds and the pixel counts in recordFor(), which
    // swap the sides for a quarter turn.
    result.width = std::lround(mode.width * perPixel);
    result.height = std::lround(mode.height * perPixel);
    result.refreshRate = mode.refreshRate;
    return result;
}
}  // namespace

std::optional<DisplayRecord> recordFor(const Layout& layout, const Output& output)
{
    const OutputMode* mode = output.current();
    if (!mode)
        return std::nullopt;
    const Output* main = layout.main();
    const QPoint origin = main ? main->position : QPoint();
    const QRect rect = layoutRect(output, layout.units);
    const bool turned = output.transform & 1;
    DisplayRecord record;
    // Bounds are relative to the main display: with the main one at (1920, 0), an output at (0, 0)
    // gets x = -1920.
    record.bounds = {double(rect.x() - origin.x()), double(rect.y() - origin.y()), double(rect.width()),
                     double(rect.height())};
    record.pixelsWide = turned ? mode->height : mode->width;
    record.pixelsHigh = turned ? mode->width : mode->height;
    record.vendorNumber = output.vendorNumber;
    record.modelNumber = output.productNumber;
    record.serialNumber = output.serialNumber;
    record.rotation = clockwiseDegrees(output.transform);
    const QString name = output.displayName.isEmpty() ? output.connector : output.displayName;
    record.screen = DisplaySystem::Screen{name, 1.0 / unitsPerPixel(output, layout.units)};
    std::vector<DisplayMode> modes;
    for (const auto& each : output.modes)
        modes.push_back(displayMode(output, each, layout.units));
    record.allModes = std::move(modes);
    record.currentMode = displayMode(output, *mode, layout.units);
    return record;
}

std::vector<DisplayId> enabledDisplays(const Layout& layout)
{
    std::vector<DisplayId> ids;
    for (const auto& output : layout.outputs)
        if (output.current())
            ids.push_back(displayIdFor(output.connector));
    return ids;
}

std::map<DisplayId, DisplayPlacement> placements(const Layout& layout)
{
    std::map<DisplayId, DisplayPlacement> placed;
    for (const auto& output : layout.outputs)
        if (const auto record = recordFor(layout, output))
            placed[displayIdFor(output.connector)] = {record->bounds, record->currentMode->modeId, record->rotation};
    return placed;
}

void keepNeighboursAdjacent(Layout& layout, const Output& changed, const QRect& before)
{
    const QRect after = layoutRect(changed, layout.units);
    const int dx = after.width() - before.width();
    const int dy = after.height() - before.height();
    for (auto& output : layout.outputs) {
        // Compared by address, so `changed` must be an element of layout.outputs and not a copy.
        if (&output == &changed || !output.current())
            continue;
        // Measured against the old edge, and moves outputs beyond it as well as those touching it.
        // When a display at x = 0 grows from 1920 to 2560 wide, outputs at 1920 and 3840 go to
        // 2560 and 4480. The vertical shift is decided separately, so an output placed diagonally
        // can move both ways.
        if (dx != 0 && output.position.x() >= before.x() + before.width())
            output.position.rx() += dx;
        if (dy != 0 && output.position.y() >= before.y() + before.height())
            output.position.ry() += dy;
    }
}

void moveToOrigin(Layout& layout)
{
    int minX = INT_MAX, minY = INT_MAX;
    for (const auto& output : layout.outputs) {
        if (!output.current())
            continue;
        minX = std::min(minX, output.position.x());
        minY = std::min(minY, output.position.y());
    }
    // No output is enabled, so there is no corner to shift by.
    if (minX == INT_MAX)
        return;
    // The smallest x and y may come from different outputs. With a minimum of (-1920, 0) each
    // enabled output moves right by 1920, while switched-off ones keep their position.
    for (auto& output : layout.outputs)
        if (output.current())
            output.position -= QPoint(minX, minY);
}

QString differences(const Layout& wanted, const Layout& actual)
{
    QStringList found;
    for (const auto& want : wanted.outputs) {
        // Outputs meant to be off are not compared, so one that the compositor left on is not
        // reported.
        if (!want.current())
            continue;
        const Output* got = actual.find(displayIdFor(want.connector));
        if (!got || !got->current()) {
            found << QStringLiteral("%1 is off").arg(want.connector);
            continue;
        }
        if (got->current()->id != want.current()->id)
            found << QStringLiteral("%1 shows %2, not %3").arg(want.connector, got->current()->id, want.current()->id);
        if (got->position != want.position)
            found << QStringLiteral("%1 is at (%2,%3), not (%4,%5)")
                         .arg(want.connector)
                         .arg(got->position.x())
                         .arg(got->position.y())
                         .arg(want.position.x())
                         .arg(want.position.y());
        // The tolerance allows for rounding by the compositor: 1.3333 read back for a wanted 4/3
        // counts as equal.
        if (std::abs(got->scale - want.scale) > 1e-3)
            found << QStringLiteral("%1 has scale %2, not %3").arg(want.connector).arg(got->scale).arg(want.scale);
        if (got->transform != want.transform)
            found << QStringLiteral("%1 is turned %2°, not %3°")
                         .arg(want.connector)
                         .arg(clockwiseDegrees(got->transform))
                         .arg(clockwiseDegrees(want.transform));
        // Checked in one direction only: when no wanted output is primary, whichever one the
        // compositor picks is accepted.
        if (want.primary && !got->primary)
            found << QStringLiteral("%1 is not the main display").arg(want.connector);
    }
    return found.join(QStringLiteral("; "));
}

}  // namespace tavrix::platform::compositor
