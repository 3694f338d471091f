#include "input_relay/platform/sim/sim_display_system.h"

#include "input_relay/platform/display_backends.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace tavrix::platform::sim {
namespace {

const QString kDefaultFixture = QStringLiteral(":/tavrix/sim/fixtures/main-plus-touch-right.json");

class FixtureError {
public:
    QString message;
};

uint32_t readUnsigned(const QJsonObject& object, const char* key, uint32_t fallback = 0)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return fallback;
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number < 0 || number > 4294967295.0 || number != std::floor(number))
        throw FixtureError{QStringLiteral("\"%1\" must be an unsigned 32-bit integer").arg(QLatin1String(key))};
    return static_cast<uint32_t>(number);
}

double readNumber(const QJsonObject& object, const char* key, double fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isDouble())
        throw FixtureError{QStringLiteral("\"%1\" must be a number").arg(QLatin1String(key))};
    return value.toDouble();
}

bool readBool(const QJsonObject& object, const char* key, bool fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (!value.isBool())
        throw FixtureError{QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key))};
    return value.toBool();
}

int64_t readSize(const QJsonObject& object, const char* key)
{
    const double number = readNumber(object, key, -1);
    if (number <= 0 || number > 1e6 || number != std::floor(number))
        throw FixtureError{QStringLiteral("mode \"%1\" must be a positive integer").arg(QLatin1String(key))};
    return static_cast<int64_t>(number);
}

DisplayMode readMode(const QJsonObject& object, uint64_t modeId)
{
    DisplayMode mode;
    mode.modeId = modeId;
    mode.width = readSize(object, "width");
    mode.height = readSize(object, "height");
    mode.pixelWidth = object.contains(QLatin1String("pixelWidth")) ? readSize(object, "pixelWidth") : mode.width;
    mode.pixelHeight = object.contains(QLatin1String("pixelHeight")) ? readSize(object, "pixelHeight") : mode.height;
    mode.refreshRate = readNumber(object, "refresh", 0);
    mode.usableForDesktop = readBool(object, "usableForDesktop", true);
    return mode;
}

SimDisplay readDisplay(const QJsonObject& object)
{
    SimDisplay display;
    display.id = readUnsigned(object, "id");
    if (display.id == 0)
        throw FixtureError{QStringLiteral("display \"id\" must be present and not 0")};
    display.hasScreen = readBool(object, "screen", true);
    const QJsonValue name = object.value(QLatin1String("name"));
    if (!name.isUndefined() && !name.isNull() && !name.isString())
        throw FixtureError{QStringLiteral("display \"name\" must be a string")};
    display.name = name.toString();
    display.backingScaleFactor = readNumber(object, "backingScaleFactor", 1.0);
    const QJsonArray origin = object.value(QLatin1String("origin")).toArray();
    if (object.contains(QLatin1String("origin"))
        && (origin.size() != 2 || !origin[0].isDouble() || !origin[1].isDouble()))
        throw FixtureError{QStringLiteral("display \"origin\" must be [x, y]")};
    if (origin.size() == 2) {
        display.x = origin[0].toDouble();
        display.y = origin[1].toDouble();
    }
    display.vendor = readUnsigned(object, "vendor");
    display.model = readUnsigned(object, "model");
    display.serial = readUnsigned(object, "serial");
    display.rotation = readNumber(object, "rotation", 0);
    display.hasModeList = readBool(object, "modeList", true);
    const QJsonArray modes = object.value(QLatin1String("modes")).toArray();
    for (qsizetype i = 0; i < modes.size(); ++i) {
        if (!modes[i].isObject())
            throw FixtureError{QStringLiteral("each mode must be an object")};
        display.modes.push_back(readMode(modes[i].toObject(), static_cast<uint64_t>(i + 1)));
    }
    const double current = readNumber(object, "currentMode", display.modes.empty() ? -1 : 0);
    if (current != std::floor(current) || current < -1 || current >= static_cast<double>(display.modes.size()))
        throw FixtureError{QStringLiteral("\"currentMode\" must index the display's modes (or be -1)")};
    display.currentMode = static_cast<int>(current);
    return display;
}

bool quarterTurned(double rotation)
{
    const double quarters = std::round(rotation / 90.0);
    return std::isfinite(quarters) && std::fmod(std::fabs(quarters), 2.0) == 1.0;
}

class SimDisplayConfiguration : public DisplayConfiguration {
public:
    explicit SimDisplayConfiguration(SimDisplaySystem& system) : m_system(system) { }

    int configureOrigin(DisplayId display, int32_t x, int32_t y) override
    {
        if (m_done)
            return DisplayError::IllegalArgument;
        if (m_system.faults().configureOriginError != DisplayError::NoError)
            return m_system.faults().configureOriginError;
        if (!m_system.display(display))
            return DisplayError::IllegalArgument;
        m_origins.push_back({display, {double(x), double(y)}});
        return DisplayError::NoError;
    }

    int complete(bool) override
    {
        if (m_done)
            return DisplayError::IllegalArgument;
        if (m_system.faults().completeError != DisplayError::NoError)
            return m_system.faults().completeError;
        m_done = true;
        m_system.applyOrigins(m_origins);
        return DisplayError::NoError;
    }

    void cancel() override
    {
        m_done = true;
        m_origins.clear();
    }

private:
    SimDisplaySystem& m_system;
    std::vector<std::pair<DisplayId, std::pair<double, double>>> m_origins;
    bool m_done = false;
};

}  // namespace

std::unique_ptr<SimDisplaySystem> SimDisplaySystem::fromJson(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    try {
        if (document.isNull())
            throw FixtureError{parseError.errorString()};
        const QJsonValue list = document.object().value(QLatin1String("displays"));
        if (!list.isArray())
            throw FixtureError{QStringLiteral("\"displays\" must be a list")};
        auto system = std::unique_ptr<SimDisplaySystem>(new SimDisplaySystem());
        std::set<DisplayId> ids;
        for (const QJsonValue& entry : list.toArray()) {
            if (!entry.isObject())
                throw FixtureError{QStringLiteral("each display must be an object")};
            SimDisplay display = readDisplay(entry.toObject());
            if (!ids.insert(display.id).second)
                throw FixtureError{QStringLiteral("display id %1 appears twice").arg(display.id)};
            if (readBool(entry.toObject(), "main", false)) {
                if (system->m_mainId != 0)
                    throw FixtureError{QStringLiteral("more than one main display")};
                system->m_mainId = display.id;
            }
            system->m_displays.push_back(std::move(display));
        }
        if (system->m_mainId == 0 && !system->m_displays.empty())
            system->m_mainId = system->m_displays.front().id;
        system->moveOriginToMain();
        return system;
    } catch (const FixtureError& failure) {
        if (error)
            *error = failure.message;
        return nullptr;
    }
}

std::unique_ptr<SimDisplaySystem> SimDisplaySystem::fromFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return nullptr;
    }
    return fromJson(file.readAll(), error);
}

std::unique_ptr<SimDisplaySystem> SimDisplaySystem::defaultLayout()
{
    QString error;
    auto system = fromFile(kDefaultFixture, &error);
    if (!system)
        std::fprintf(stderr, "built-in display fixture unusable: %s\n", qPrintable(error));
    return system;
}

SimDisplay* SimDisplaySystem::find(DisplayId id)
{
    for (auto& display : m_displays)
        if (display.id == id)
            return &display;
    return nullptr;
}

const SimDisplay* SimDisplaySystem::display(DisplayId id) const
{
    return const_cast<SimDisplaySystem*>(this)->find(id);
}

std::optional<std::vector<DisplayId>> SimDisplaySystem::activeDisplays(uint32_t maxDisplays)
{
    if (m_faults.activeListFails)
        return std::nullopt;
    std::vector<DisplayId> ids;
    for (const auto& display : m_displays) {
        if (ids.size() >= maxDisplays)
            break;
        ids.push_back(display.id);
    }
    return ids;
}

std::pair<int64_t, int64_t> SimDisplaySystem::orientedSize(const SimDisplay& display, bool pixels) const
{
    if (display.currentMode < 0)
        return {0, 0};
    const DisplayMode& mode = display.modes[static_cast<size_t>(display.currentMode)];
    const int64_t w = pixels ? mode.pixelWidth : mode.width;
    const int64_t h = pixels ? mode.pixelHeight : mode.height;
    if (quarterTurned(display.rotation))
        return {h, w};
    return {w, h};
}

std::optional<DisplayRecord> SimDisplaySystem::record(DisplayId id)
{
    const SimDisplay* d = find(id);
    if (!d)
        return std::nullopt;
    const auto [width, height] = orientedSize(*d, false);
    const auto [pixelsWide, pixelsHigh] = orientedSize(*d, true);
    DisplayRecord record;
    record.bounds = {d->x, d->y, double(width), double(height)};
    record.pixelsWide = pixelsWide;
    record.pixelsHigh = pixelsHigh;
    record.vendorNumber = d->vendor;
    record.modelNumber = d->model;
    record.serialNumber = d->serial;
    record.rotation = d->rotation;
    if (d->hasScreen)
        record.screen = Screen{d->name, d->backingScaleFactor};
    if (d->hasModeList)
        record.allModes = d->modes;
    if (d->currentMode >= 0)
        record.currentMode = d->modes[static_cast<size_t>(d->currentMode)];
    return record;
}

int SimDisplaySystem::setMode(DisplayId id, const DisplayMode& mode)
{
    SimDisplay* d = find(id);
    if (!d)
        return DisplayError::IllegalArgument;
    if (m_faults.setModeError != DisplayError::NoError)
        return m_faults.setModeError;
    int index = -1;
    for (size_t i = 0; i < d->modes.size(); ++i)
        if (d->modes[i] == mode)
            index = static_cast<int>(i);
    if (index < 0)
        return DisplayError::IllegalArgument;
    if (m_faults.setModeIgnored)
        return DisplayError::NoError;
    d->currentMode = index;
    m_callbacks.announce({{id, DisplayChange::SetMode | DisplayChange::DesktopShapeChanged}});
    return DisplayError::NoError;
}

int SimDisplaySystem::setRotation(DisplayId id, int degrees)
{
    SimDisplay* d = find(id);
    if (!d || (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270))
        return DisplayError::IllegalArgument;
    if (m_faults.setRotationError != DisplayError::NoError)
        return m_faults.setRotationError;
    if (d->rotation == degrees)
        return DisplayError::NoError;
    d->rotation = degrees;
    m_callbacks.announce({{id, DisplayChange::SetMode | DisplayChange::DesktopShapeChanged}});
    return DisplayError::NoError;
}

BeginConfigurationResult SimDisplaySystem::beginConfiguration()
{
    ++m_beginCount;
    if (m_faults.beginConfigurationError != DisplayError::NoError)
        return {m_faults.beginConfigurationError, nullptr};
    return {DisplayError::NoError, std::make_unique<SimDisplayConfiguration>(*this)};
}

void SimDisplaySystem::applyOrigins(const std::vector<std::pair<DisplayId, std::pair<double, double>>>& origins)
{
    std::map<DisplayId, uint32_t> flags;
    const DisplayId oldMain = m_mainId;
    for (const auto& [id, origin] : origins) {
        SimDisplay* d = find(id);
        if (!d)
            continue;
        if (origin.first == 0 && origin.second == 0 && id != m_mainId) {
            // The display at the global origin is the main display; the
            // others keep their places relative to it.
            const double dx = d->x, dy = d->y;
            for (auto& other : m_displays) {
                other.x -= dx;
                other.y -= dy;
            }
            m_mainId = id;
        } else {
            d->x = origin.first;
            d->y = origin.second;
        }
        flags[id] |= DisplayChange::Moved;
    }
    moveOriginToMain();
    if (m_mainId != oldMain) {
        flags[m_mainId] |= DisplayChange::SetMain;
        flags[oldMain] |= DisplayChange::Moved | DisplayChange::SetMain;
    }
    std::vector<std::pair<DisplayId, uint32_t>> changes;
    for (const auto& display : m_displays)
        if (auto it = flags.find(display.id); it != flags.end())
            changes.push_back({display.id, it->second | DisplayChange::DesktopShapeChanged});
    m_callbacks.announce(changes);
}

void SimDisplaySystem::moveOriginToMain()
{
    const SimDisplay* main = find(m_mainId);
    if (!main || (main->x == 0 && main->y == 0))
        return;
    const double dx = main->x, dy = main->y;
    for (auto& display : m_displays) {
        display.x -= dx;
        display.y -= dy;
    }
}

void SimDisplaySystem::attachDisplay(SimDisplay display)
{
    const DisplayId id = display.id;
    if (find(id))
        return;
    m_displays.push_back(std::move(display));
    if (m_mainId == 0)
        m_mainId = id;
    moveOriginToMain();
    m_callbacks.announce({{id, DisplayChange::Add | DisplayChange::Enabled | DisplayChange::DesktopShapeChanged}});
}

bool SimDisplaySystem::detachDisplay(DisplayId id)
{
    const auto it =
        std::find_if(m_displays.begin(), m_displays.end(), [id](const SimDisplay& d) { return d.id == id; });
    if (it == m_displays.end())
        return false;
    m_displays.erase(it);
    if (m_mainId == id)
        m_mainId = m_displays.empty() ? 0 : m_displays.front().id;
    moveOriginToMain();
    m_callbacks.announce({{id, DisplayChange::Remove | DisplayChange::Disabled | DisplayChange::DesktopShapeChanged}});
    return true;
}

int SimDisplaySystem::registerReconfigurationCallback(ReconfigurationCallback callback, ReconfigurationToken* token)
{
    if (m_faults.registerError != DisplayError::NoError)
        return m_faults.registerError;
    if (!callback || !token)
        return DisplayError::IllegalArgument;
    *token = m_callbacks.add(std::move(callback));
    return DisplayError::NoError;
}

void SimDisplaySystem::removeReconfigurationCallback(ReconfigurationToken token)
{
    m_callbacks.remove(token);
}

}  // namespace tavrix::platform::sim

namespace tavrix::platform {

std::unique_ptr<DisplaySystem> createSimDisplaySystem(const QString& fixturePath)
{
    if (fixturePath.isEmpty())
        return sim::SimDisplaySystem::defaultLayout();
    QString error;
    auto system = sim::SimDisplaySystem::fromFile(fixturePath, &error);
    if (!system)
        std::fprintf(stderr, "display fixture unusable: %s\n", qPrintable(error));
    return system;
}

}  // namespace tavrix::platform
