#include "sim_displays.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrix::test {

using engine::EncodableMap;
using engine::EncodableValue;

QByteArray twoDisplayFixture()
{
    return R"({"displays": [
      {"id": 1, "name": "Studio", "main": true, "vendor": 1552, "model": 41013, "serial": 0,
       "backingScaleFactor": 2.0, "currentMode": 0, "modes": [
         {"width": 1440, "height": 900, "pixelWidth": 2880, "pixelHeight": 1800, "refresh": 60},
         {"width": 1440, "height": 900, "pixelWidth": 1440, "pixelHeight": 900, "refresh": 60},
         {"width": 2880, "height": 1800, "pixelWidth": 2880, "pixelHeight": 1800, "refresh": 60}]},
      {"id": 2, "screen": false, "origin": [1440, -100], "vendor": 7908, "model": 16704, "serial": 1234,
       "rotation": 0, "currentMode": 0, "modes": [
         {"width": 1920, "height": 1200, "refresh": 60},
         {"width": 1920, "height": 1200, "refresh": 59.94},
         {"width": 1920, "height": 1200, "refresh": 50},
         {"width": 1280, "height": 800, "refresh": 30},
         {"width": 1280, "height": 800, "refresh": 60},
         {"width": 960, "height": 600, "pixelWidth": 1920, "pixelHeight": 1200, "refresh": 60}]}
    ]})";
}

QByteArray profilerReport(const QString& itemsXml)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                          "<plist version=\"1.0\"><array><dict>"
                          "<key>_dataType</key><string>SPDisplaysDataType</string>"
                          "<key>_items</key><array>%1</array>"
                          "</dict></array></plist>")
        .arg(itemsXml)
        .toUtf8();
}

SimDisplays::SimDisplays(const QByteArray& fixture, bool withChannel)
{
    m_platform = std::make_unique<platform::Platform>();
    m_platform->name = "sim";
    auto sleeper = std::make_unique<platform::sim::SimSleeper>();
    m_sleeper = sleeper.get();
    m_platform->sleeper = std::move(sleeper);
    auto processes = std::make_unique<platform::sim::SimProcessRunner>();
    m_processes = processes.get();
    m_platform->processes = std::move(processes);
    auto workspace = std::make_unique<platform::sim::SimWorkspace>();
    m_workspace = workspace.get();
    m_platform->workspace = std::move(workspace);

    QString error;
    auto displays = fixture.isEmpty() ? platform::sim::SimDisplaySystem::defaultLayout()
                                      : platform::sim::SimDisplaySystem::fromJson(fixture, &error);
    if (!displays)
        throw std::runtime_error("fixture unusable: " + error.toStdString());
    m_displays = displays.get();
    m_platform->displays = std::move(displays);
    auto colors = std::make_unique<platform::sim::SimColorSystem>(*m_displays);
    m_colors = colors.get();
    m_platform->colors = std::move(colors);

    std::function<void(EncodableMap)> notify;
    if (withChannel)
        notify = [this](EncodableMap arguments) { m_notifications.push_back(std::move(arguments)); };
    m_ops = std::make_unique<input_relay::DisplayOperations>(
        *m_platform, std::move(notify),
        [this](int delayMs, std::function<void()> fn) { m_scheduler.singleShot(delayMs, std::move(fn)); });
}

SimDisplays::~SimDisplays() = default;

const EncodableMap& asMap(const EncodableValue& value)
{
    const EncodableMap* map = value.toMap();
    if (!map)
        throw std::runtime_error("not a map: " + engine::toDebugString(value));
    return *map;
}

std::string asString(const EncodableValue& value)
{
    const std::string* text = value.toString();
    if (!text)
        throw std::runtime_error("not a string: " + engine::toDebugString(value));
    return *text;
}

double asDouble(const EncodableValue& value)
{
    if (!value.isDouble())
        throw std::runtime_error("not a double: " + engine::toDebugString(value));
    return *value.toDouble();
}

int64_t asInt(const EncodableValue& value)
{
    const auto number = value.toInt();
    if (!number)
        throw std::runtime_error("not an int: " + engine::toDebugString(value));
    return *number;
}

bool asBool(const EncodableValue& value)
{
    const auto flag = value.toBool();
    if (!flag)
        throw std::runtime_error("not a bool: " + engine::toDebugString(value));
    return *flag;
}

const EncodableValue& at(const EncodableMap& map, const std::string& key)
{
    const EncodableValue* value = map.find(key);
    if (!value)
        throw std::runtime_error("missing key " + key);
    return *value;
}

}  // namespace tavrix::test
