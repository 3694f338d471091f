#include "App/home_bootstrap.h"

#include "App/core/controller_registry.h"
#include "App/hid/hid_platform.h"
#include "App/home_controller.h"
#include "App/input_relay/input_relay.h"

namespace tavrix::HomeBootstrap {

void start(engine::BinaryMessenger* messenger)
{
    if (!HidPlatform::instance())
        HidPluginMacOS::registerWith();
    InputRelay::attach(messenger);
    ControllerRegistry& registry = ControllerRegistry::instance();
    registry.setCurrentRoute(QString::fromLatin1(kHomeRoute));
    if (!registry.isRegistered<HomeController>())
        registry.put(std::make_unique<HomeController>(), false);
}

}  // namespace tavrix::HomeBootstrap
