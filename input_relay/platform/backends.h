#pragma once
// Backend constructors used by createPlatform. Each backend folder provides
// its half: events (pointer/keys) and displays/colours.

#include "input_relay/platform/platform.h"

#include <QString>

namespace tavrix::platform {

class X11Connection;
class KernelTouchscreen;

namespace sim {
class SimDesktop;  // shared state of the simulated desktop (pointer, displays)
}

// Builds the simulated platform. `fixture` is a JSON description of the
// displays (empty: the default layout of a main display plus the touch
// monitor to its right). TAVRIX_SIM_FIXTURE names a fixture file.
std::unique_ptr<Platform> createSimPlatform(const QString& fixturePath = {});

// Builds the X11 platform on an open connection; nullptr when no display.
std::unique_ptr<Platform> createX11Platform();

// Wayland sessions. GNOME: nullptr unless mutter's display configuration
// answers on the session bus. KDE Plasma: nullptr unless KWin is on the
// session bus and kscreen-doctor is installed.
std::unique_ptr<Platform> createMutterPlatform();
std::unique_ptr<Platform> createKWinPlatform();

// The monitor's kernel touchscreen on each kind of desktop (see
// kernel_touchscreen.h); nullptr where it cannot be reached.
std::unique_ptr<KernelTouchscreen> createX11KernelTouchscreen(Platform& platform);
std::unique_ptr<KernelTouchscreen> createCompositorTouchscreen(Platform& platform);

}  // namespace tavrix::platform
