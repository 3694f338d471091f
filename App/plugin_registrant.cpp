#include "App/plugin_registrant.h"

#include "App/hid/hid_platform.h"

#include <cstdio>
#include <exception>

namespace tavrix {

bool registerPluginGuarded(const std::string& pluginName, const std::function<void()>& registration)
{
    try {
        registration();
        return true;
    } catch (const std::exception& e) {
        std::printf("`%s` threw an error: %s. The app may not function as expected until you remove this plugin "
                    "from the build's plugin list.\n",
                    pluginName.c_str(), e.what());
    } catch (...) {
        std::printf("`%s` threw an error: unknown error. The app may not function as expected until you remove "
                    "this plugin from the build's plugin list.\n",
                    pluginName.c_str());
    }
    std::fflush(stdout);
    return false;
}

void registerUiPlugins()
{
    // The path provider and the preferences store need no registration here:
    // Qt's standard paths and our own store serve them directly.
    registerPluginGuarded("HidPluginMacOS", [] { HidPluginMacOS::registerWith(); });
}

}  // namespace tavrix
