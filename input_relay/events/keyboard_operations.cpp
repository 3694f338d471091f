/*
 * Synthesizes keystrokes by posting a key-down and a key-up event with a pause between them. The
 * named shortcuts and the general key press go through keyPress, which relies on keyDown and keyUp
 * for the events themselves. Modifiers are not posted as keys of their own; they travel as flag
 * bits on both events of the stroke. Results are not reported back, so the log lines tell what was
 * sent and not whether the system reacted.
 */
#include "input_relay/events/keyboard_operations.h"

#include "input_relay/plugin_log.h"

namespace tavrix::input_relay {

using platform::EventSource;
using platform::InputEvent;
namespace EventFlags = platform::EventFlags;

namespace {
constexpr double kSwitcherPauseMs = 100;
constexpr double kBetweenExposeKeysMs = 200;

// Expects lower case and gives an empty result for an unknown name, leaving the caller to decide
// what to do with it.
std::optional<uint64_t> flagForModifier(const QString& lowerCased)
{
    if (lowerCased == u"control" || lowerCased == u"ctrl")
        return EventFlags::control;
    if (lowerCased == u"option" || lowerCased == u"alt")
        return EventFlags::alternate;
    if (lowerCased == u"command" || lowerCased == u"cmd")
        return EventFlags::command;
    if (lowerCased == u"shift")
        return EventFlags::shift;
    if (lowerCased == u"function" || lowerCased == u"fn")
        return EventFlags::secondaryFn;
    return std::nullopt;
}
}  // namespace

// Both services are dereferenced here, so the platform must already have them set.
KeyboardOperations::KeyboardOperations(platform::Platform& platform)
    : m_events(*platform.events), m_sleeper(*platform.sleeper)
{
}

void KeyboardOperations::keyDown(uint16_t keyCode, std::optional<uint64_t> flags, EventSource source)
{
    InputEvent e = InputEvent::key(keyCode, true, source);
    e.flags = flags;
    m_events.post(e);
}

void KeyboardOperations::keyUp(uint16_t keyCode, std::optional<uint64_t> flags, EventSource source)
{
    InputEvent e = InputEvent::key(keyCode, false, source);
    e.flags = flags;
    m_events.post(e);
}

// Both events carry the same flags and source, so the release matches the press. The pause lies
// between them, which makes it the time the key is held.
void KeyboardOperations::keyPress(uint16_t keyCode, std::optional<uint64_t> flags, double pauseMs, EventSource source)
{
    keyDown(keyCode, flags, source);
    m_sleeper.sleepMs(pauseMs);
    keyUp(keyCode, flags, source);
}

// Names are matched without regard to case, and repeats are harmless because the bits are OR-ed:
// "cmd" with "Command" gives the command bit once. An unknown name is logged as it was given and
// skipped, so the key is still sent with the remaining modifiers.
uint64_t KeyboardOperations::modifierFlags(const std::vector<std::string>& modifiers)
{
    uint64_t flags = 0;
    for (const std::string& modifier : modifiers) {
        const QString given = QString::fromStdString(modifier);
        if (const auto flag = flagForModifier(given.toLower()))
            flags |= *flag;
        else
            pluginLog(QStringLiteral(" ⚠️ 未知的修饰键: ") + given);
    }
    return flags;
}

void KeyboardOperations::simulateKeyPress(uint16_t keyCode, const std::vector<std::string>& modifiers)
{
    QStringList names;
    for (const std::string& m : modifiers)
        names.append(QString::fromStdString(m));
    pluginLog(QStringLiteral(" ⌨️ 模拟按键 keyCode=%1 修饰键=[%2]")
                  .arg(keyCode)
                  .arg(names.join(QStringLiteral(", "))));
    // With no modifiers this passes a flags value of 0, which is distinct from the empty optional
    // used for F10 further down.
    keyPress(keyCode, modifierFlags(modifiers));
}

void KeyboardOperations::simulateControlUp()
{
    pluginLog(QStringLiteral(" ⌨️ 发送 Control + Up"));
    pluginLog(QStringLiteral(" 💡 提示: 需要在系统设置 > 键盘 > 键盘快捷键 > 调度中心 中启用此快捷键"));
    keyPress(KeyCodes::upArrow, EventFlags::control);
}

void KeyboardOperations::simulateF3Key()
{
    pluginLog(QStringLiteral(" ⌨️ 发送 Fn+F3"));
    keyPress(KeyCodes::f3, EventFlags::secondaryFn);
}

void KeyboardOperations::simulateCommandTab()
{
    pluginLog(QStringLiteral(" ⌨️ 发送 Command + Tab"));
    // The 100 ms pause applies between Tab going down and coming up, not after the stroke.
    keyPress(KeyCodes::tab, EventFlags::command, kSwitcherPauseMs);
}

void KeyboardOperations::simulateCommandShiftTab()
{
    pluginLog(QStringLiteral(" ⌨️ 发送 Command + Shift + Tab"));
    keyPress(KeyCodes::tab, EventFlags::command | EventFlags::shift, kSwitcherPauseMs);
}

// Sends two different strokes one after the other, F10 and then Control+Down. The second is sent
// whatever the first did, since posting gives no result to test, and the 200 ms wait keeps the two
// apart.
void KeyboardOperations::simulateApplicationExpose()
{
    pluginLog(QStringLiteral(" ⌨️ 显示应用程序窗口"));
    keyPress(KeyCodes::f10, std::nullopt);
    pluginLog(QStringLiteral(" ✅ F10 键已发送"));
    m_sleeper.sleepMs(kBetweenExposeKeysMs);
    keyPress(KeyCodes::downArrow, EventFlags::control);
    pluginLog(QStringLiteral(" ✅ Control+Down 组合键已发送"));
}

}  // namespace tavrix::input_relay
