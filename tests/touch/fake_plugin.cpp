/*
 * Plays the plugin's side of a method channel and keeps a log of what the application asked. Each
 * incoming call is logged first and then goes to the first rule that fits: held, delayed,
 * scripted, or the built-in default. A hold therefore hides a delay or an answer set for the same
 * method. Responders of held and delayed calls wait inside the object until they are released or
 * due, and tests read the log back through filters.
 */
#include "tests/touch/fake_plugin.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace tavrix::test {

using engine::EncodableMap;
using engine::EncodableValue;
using engine::MethodResult;

// A missing map marks the test as failed but lets it run on, with an empty map in place of a null
// pointer. The reference points into this call's arguments, so keep the PluginCall alive while
// using it, above all a copy from named().
const EncodableMap& PluginCall::map() const
{
    static const EncodableMap empty;
    const EncodableMap* m = arguments.toMap();
    EXPECT_NE(m, nullptr) << method << " was called without an argument map";
    return m ? *m : empty;
}

// An integer does not pass as a double, even when its value is right. The fallback of -1e300 lies
// far outside screen coordinates, so later comparisons will not match by accident.
double PluginCall::real(const char* key) const
{
    const EncodableValue* v = map().find(key);
    EXPECT_TRUE(v && v->isDouble()) << method << "." << key << " is missing or not a double";
    return v && v->isDouble() ? *v->toDouble() : -1e300;
}

// Used both for the default answer and for the filter in inputMethods(), so a name added here gets
// the answer true and disappears from that list.
bool isKernelTouchscreenMethod(const std::string& method)
{
    return method == "disableKernelTouchscreen" || method == "enableKernelTouchscreen"
        || method == "mapKernelTouchscreenToDisplay" || method == "unmapKernelTouchscreen";
}

FakePlugin::FakePlugin(engine::BinaryMessenger& messenger) : m_channel(messenger, "input_relay")
{
    m_channel.setMethodCallHandler([this](const engine::MethodCall& call, engine::MethodResponder responder) {
        calls.push_back(PluginCall{call.method, call.arguments});
        // The presence of the key is what holds a method, so an empty queue made by hold() already
        // catches the first call.
        if (auto held = m_held.find(call.method); held != m_held.end()) {
            held->second.push_back(std::move(responder));
            return;
        }
        if (auto d = m_delays.find(call.method); d != m_delays.end()) {
            Delay& delay = d->second;
            // Raised before the comparison, so the new call counts itself: a second call arriving
            // while one waits makes it 2.
            delay.maxOutstanding = std::max(delay.maxOutstanding, ++delay.outstanding);
            // The responder stays here, not in the timer, so that one still
            // waiting when the test ends goes away with the plugin.
            const uint64_t id = m_nextDelayed++;
            m_delayed.emplace(id, std::move(responder));
            // The reference to the delay stays valid while other methods are scripted, since
            // std::map does not move its elements.
            delay.clock->singleShot(delay.ms, [this, id, &delay] {
                auto waiting = m_delayed.find(id);
                if (waiting == m_delayed.end())
                    return;
                // Taken out and uncounted before the reply. A call of the same method made from
                // within the reply then counts as 1 outstanding and not as 2.
                engine::MethodResponder responder = std::move(waiting->second);
                m_delayed.erase(waiting);
                --delay.outstanding;
                responder.success();
            });
            return;
        }
        if (auto a = m_answers.find(call.method); a != m_answers.end()) {
            responder.reply(a->second(call.arguments));
            return;
        }
        if (call.method == "getDisplayInfo")
            responder.success(displays);
        else if (call.method == "startDisplayMonitoring" || call.method == "stopDisplayMonitoring"
                 || isKernelTouchscreenMethod(call.method))
            responder.success(true);
        else
            responder.success();
    });
}

void FakePlugin::answerValue(const std::string& method, EncodableValue value)
{
    answer(method, [value](const EncodableValue&) { return MethodResult::success(value); });
}

// Removes the hold before replying, so calls made in response are answered by the other rules and
// do not join the queue being walked. A held getDisplayInfo gets null here and not the display
// list.
void FakePlugin::releaseHeld(const std::string& method)
{
    auto it = m_held.find(method);
    if (it == m_held.end())
        return;
    std::deque<engine::MethodResponder> waiting = std::move(it->second);
    m_held.erase(it);
    for (auto& responder : waiting)
        responder.success();
}

// Calling this again for a method starts its counts from zero. The clock is kept as a pointer and
// must outlive the calls that wait on it.
void FakePlugin::answerAfter(const std::string& method, int64_t ms, Scheduler& clock)
{
    m_delays[method] = Delay{ms, &clock, 0, 0};
}

int FakePlugin::maxOutstanding(const std::string& method) const
{
    auto it = m_delays.find(method);
    return it == m_delays.end() ? 0 : it->second.maxOutstanding;
}

size_t FakePlugin::heldCount(const std::string& method) const
{
    auto it = m_held.find(method);
    return it == m_held.end() ? 0 : it->second.size();
}

void FakePlugin::callApp(const std::string& method, EncodableValue arguments,
                         std::function<void(MethodResult)> onResult)
{
    m_channel.invokeMethod(method, std::move(arguments), std::move(onResult));
}

std::vector<PluginCall> FakePlugin::named(const std::string& method) const
{
    std::vector<PluginCall> out;
    for (const auto& c : calls)
        if (c.method == method)
            out.push_back(c);
    return out;
}

std::vector<std::string> FakePlugin::inputMethods() const
{
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.method != "getDisplayInfo" && c.method != "startDisplayMonitoring" && c.method != "stopDisplayMonitoring"
            && !isKernelTouchscreenMethod(c.method))
            out.push_back(c.method);
    return out;
}

// Position and size are sent as doubles even when whole, because the application drops a list in
// which a width is an integer. Absent vendor and product ids are sent as null under their keys.
// The serial number is the same for each display, so it cannot tell two of them apart.
EncodableMap displayMap(int64_t id, double x, double y, double width, double height, bool isMain,
                        std::optional<int64_t> vendorId, std::optional<int64_t> productId, int64_t rotation)
{
    return EncodableMap{{"displayId", id},
                        {"displayName", std::string("Display ") + std::to_string(id)},
                        {"x", x},
                        {"y", y},
                        {"width", width},
                        {"height", height},
                        {"isMain", isMain},
                        {"vendorId", vendorId ? EncodableValue(*vendorId) : EncodableValue()},
                        {"productId", productId ? EncodableValue(*productId) : EncodableValue()},
                        {"rotation", rotation},
                        {"serialNumber", int64_t(1234)}};
}

EncodableMap touchDisplayMap(int64_t id, double x, double y, double width, double height, bool isMain, int64_t rotation)
{
    // 7908 and 16704 are 0x1EE4 and 0x4140 in decimal, the pair by which a display is recognised
    // as the touch target.
    return displayMap(id, x, y, width, height, isMain, 7908, 16704, rotation);
}

}  // namespace tavrix::test
