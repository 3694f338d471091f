#pragma once
// The plugin's end of the real "input_relay" channel, for tests: it records
// every method call with its arguments and answers as the test scripts it
// (a value, an error, "not implemented", or holding the reply for later).

#include "App/core/scheduler.h"
#include "engine/binary_messenger.h"
#include "engine/method_channel.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tavrix::test {

struct PluginCall {
    std::string method;
    engine::EncodableValue arguments;

    const engine::EncodableMap& map() const;
    double real(const char* key) const;  // fails the test when missing or not a double
};

// The calls that switch and map the monitor's kernel touchscreen device.
bool isKernelTouchscreenMethod(const std::string& method);

class FakePlugin {
public:
    using Answer = std::function<engine::MethodResult(const engine::EncodableValue& arguments)>;

    explicit FakePlugin(engine::BinaryMessenger& messenger);

    // --- script ---
    // Default answers: getDisplayInfo -> `displays`, start/stopDisplayMonitoring
    // and the kernel touchscreen calls -> true, everything else -> success(null).
    engine::EncodableList displays;
    void answer(const std::string& method, Answer answer) { m_answers[method] = std::move(answer); }
    void answerValue(const std::string& method, engine::EncodableValue value);
    // Calls of this method are recorded but answered only by releaseHeld().
    void hold(const std::string& method) { m_held[method]; }
    // Answers the held calls of `method` (success(null)) in arrival order.
    void releaseHeld(const std::string& method);
    size_t heldCount(const std::string& method) const;
    // Calls of this method are answered (success(null)) `ms` after they
    // arrive, as a plugin whose thread is busy that long would.
    void answerAfter(const std::string& method, int64_t ms, Scheduler& clock);
    // The most calls of `method` that were waiting for their answer at once.
    int maxOutstanding(const std::string& method) const;

    // Sends a call to the application side (as the plugin's display callback does).
    void callApp(const std::string& method, engine::EncodableValue arguments,
                 std::function<void(engine::MethodResult)> onResult = {});

    // --- record ---
    std::vector<PluginCall> calls;
    std::vector<PluginCall> named(const std::string& method) const;
    // Method names in arrival order, leaving out the display queries and the
    // kernel touchscreen calls.
    std::vector<std::string> inputMethods() const;

private:
    engine::MethodChannel m_channel;
    std::map<std::string, Answer> m_answers;
    std::map<std::string, std::deque<engine::MethodResponder>> m_held;
    struct Delay {
        int64_t ms = 0;
        Scheduler* clock = nullptr;
        int outstanding = 0;
        int maxOutstanding = 0;
    };
    std::map<std::string, Delay> m_delays;
    std::map<uint64_t, engine::MethodResponder> m_delayed;
    uint64_t m_nextDelayed = 0;
};

// One display map as the plugin sends it.
engine::EncodableMap displayMap(int64_t id, double x, double y, double width, double height, bool isMain,
                                std::optional<int64_t> vendorId = {}, std::optional<int64_t> productId = {},
                                int64_t rotation = 0);
// The touch monitor's display (EDID 0x1EE4/0x4140).
engine::EncodableMap touchDisplayMap(int64_t id, double x, double y, double width, double height, bool isMain = false,
                                     int64_t rotation = 0);

}  // namespace tavrix::test
