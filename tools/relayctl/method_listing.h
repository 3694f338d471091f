#pragma once
// `relayctl methods`: every method of the plugin's table with the argument
// keys and types it requires, read from the table itself.

#include "input_relay/dispatch/method_table.h"

#include <string>
#include <vector>

namespace tavrix::tools {

// One line per method: "click x:number y:number".
std::vector<std::string> describeMethods(const std::vector<input_relay::MethodEntry>& table);

}  // namespace tavrix::tools
