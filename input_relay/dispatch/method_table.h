#pragma once
// The channel's method table as data: name, required arguments and the
// operation, tried in order. The first entry whose name matches exactly and
// whose required arguments all convert is run; when none applies the reply
// is "not implemented". The plugin never replies with an error.

#include "engine/method_channel.h"
#include "engine/standard_codec.h"
#include "input_relay/dispatch/method_arguments.h"

#include <functional>
#include <string>
#include <vector>

namespace tavrix::input_relay {

class MouseOperations;
class KeyboardOperations;
class PanGestures;
class SystemGestures;
class DisplayOperations;
class KernelTouchscreenOperations;

struct MethodEntry {
    std::string name;
    // Empty: the entry runs without looking at the call's arguments.
    std::vector<ArgRule> arguments;
    std::function<engine::EncodableValue(const MethodArguments&)> run;
    // Read when present; never decide whether the entry applies.
    std::vector<ArgRule> optionalArguments = {};
};

struct MethodTargets {
    MouseOperations& mouse;
    KeyboardOperations& keyboard;
    PanGestures& pans;
    SystemGestures& system;
    DisplayOperations& displays;
    KernelTouchscreenOperations& touchscreen;
};

std::vector<MethodEntry> buildMethodTable(MethodTargets targets);

// The methods whose operations never pause, wait or block and touch only the
// platform's objects: a call of one may run on the caller's thread while the
// platform thread is idle.
const engine::MethodNames& callerThreadMethods();

engine::MethodResult dispatchMethodCall(const std::vector<MethodEntry>& table, const engine::MethodCall& call);

}  // namespace tavrix::input_relay
