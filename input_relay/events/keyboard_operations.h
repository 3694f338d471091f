#pragma once
// Key presses with modifier flags and the keyboard shortcuts the touch
// gestures ask for (Mission Control's Control+Up, F3, Command+Tab, application
// windows).

#include "input_relay/platform/event_poster.h"
#include "input_relay/platform/platform.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrix::input_relay {

// Virtual key codes used by the shortcuts.
namespace KeyCodes {
inline constexpr uint16_t tab = 48;
inline constexpr uint16_t function = 63;
inline constexpr uint16_t f3 = 99;
inline constexpr uint16_t f10 = 109;
inline constexpr uint16_t downArrow = 125;
inline constexpr uint16_t upArrow = 126;
}  // namespace KeyCodes

class KeyboardOperations {
public:
    explicit KeyboardOperations(platform::Platform& platform);

    // Key down, pause, key up; `flags`, when given, are set on both events.
    void keyPress(uint16_t keyCode, std::optional<uint64_t> flags, double pauseMs = kKeyPressPauseMs,
                  platform::EventSource source = platform::EventSource::none);
    // Only the key down or only the key up, for held-key sequences.
    void keyDown(uint16_t keyCode, std::optional<uint64_t> flags,
                 platform::EventSource source = platform::EventSource::none);
    void keyUp(uint16_t keyCode, std::optional<uint64_t> flags,
               platform::EventSource source = platform::EventSource::none);

    void simulateKeyPress(uint16_t keyCode, const std::vector<std::string>& modifiers);
    void simulateControlUp();
    void simulateF3Key();
    void simulateCommandTab();
    void simulateCommandShiftTab();
    void simulateApplicationExpose();

    // The flag mask for a list of modifier names ("cmd", "Shift", ...);
    // unknown names are logged and skipped.
    static uint64_t modifierFlags(const std::vector<std::string>& modifiers);

    static constexpr double kKeyPressPauseMs = 50;

private:
    platform::EventPoster& m_events;
    platform::Sleeper& m_sleeper;
};

}  // namespace tavrix::input_relay
