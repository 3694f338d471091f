#pragma once
// Registration of plugins at start-up: each inside its own guard, so that one
// that fails does not keep the others out.

#include <functional>
#include <string>

namespace tavrix {

// Runs `registration`; when it throws, prints which plugin failed and goes on.
// Returns false when it threw.
bool registerPluginGuarded(const std::string& pluginName, const std::function<void()>& registration);

// The plugins of the interface side, in their fixed order: the HID access
// layer's platform implementation first. Runs before the entry.
void registerUiPlugins();

}  // namespace tavrix
