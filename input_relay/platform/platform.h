#pragma once
// The platform layer the plugin's operations are written against. One
// `Platform` bundles the facilities; backends: `sim` (in-process simulated
// desktop, used by tests and demos), `x11` (XTest, XRandR), and under Wayland
// `mutter` (GNOME) and `kwin` (KDE Plasma), which reach displays through the
// compositor and post no input. The choice is made at start-up:
// TAVRIX_PLATFORM=sim|x11|mutter|kwin forces one; otherwise, under Wayland,
// the compositor that answers; else x11 when a display is reachable; else sim.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tavrix::platform {

class EventPoster;     // pointer, buttons, wheel, keys (platform/event_poster.h)
class DisplaySystem;   // displays, modes, arrangement, change callback (platform/display_system.h)
class ColorSystem;     // colour spaces and ICC profiles (platform/color_system.h)
class DesktopActions;  // workspace switching, overview (platform/desktop_actions.h); x11 only

// Pauses between posted events. Real: blocks the platform thread.
// Tests record the pauses and advance a virtual clock instead.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleepMs(double ms) = 0;
    // Monotonic nanoseconds; advanced by sleepMs in the simulated backend.
    virtual uint64_t monotonicNs() const = 0;
};

struct ProcessResult {
    bool started = false;  // false: the program does not exist or could not run
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Outside programs ("open", "osascript", "system_profiler", the display tool).
// A program that does not exist on this platform gives started == false.
class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    virtual ProcessResult run(const QString& program, const QStringList& arguments, int timeoutMs = 30000) = 0;
    // Starts without waiting; false when it could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

// Applications, URLs, accessibility trust.
class Workspace {
public:
    virtual ~Workspace() = default;
    virtual bool openUrl(const QString& url) = 0;
    // Whether a file or application bundle exists at this path.
    virtual bool pathExists(const QString& path) const = 0;
    // Launches the application at this path; false when it could not be launched.
    virtual bool launchApplication(const QString& path) = 0;
    // Launches an application by bundle identifier; false when unknown.
    virtual bool launchApplicationByBundleId(const QString& bundleId) = 0;
    // Whether input events may be posted (X11: the XTest extension is usable).
    virtual bool isAccessibilityTrusted() const = 0;
    // Asks for trust with the system prompt where the platform has one.
    virtual bool requestAccessibilityTrust() = 0;
    // Sends a named action to this application's own command handlers (a
    // menu command); false when nothing on this platform takes it.
    virtual bool sendApplicationAction(const QString& action) = 0;
    // Posts a named notification on the application's notification centre;
    // false when the platform has no such centre.
    virtual bool postNotification(const QString& name) = 0;
};

struct Platform {
    std::string name;  // "sim", "x11", "mutter" or "kwin"
    std::unique_ptr<Sleeper> sleeper;
    std::unique_ptr<ProcessRunner> processes;
    std::unique_ptr<Workspace> workspace;
    std::unique_ptr<EventPoster> events;
    std::unique_ptr<DisplaySystem> displays;
    std::unique_ptr<ColorSystem> colors;
    // Set where gestures are carried out as the desktop's own shortcuts.
    std::unique_ptr<DesktopActions> desktop;

    Platform();
    ~Platform();
    Platform(Platform&&) noexcept;
    Platform& operator=(Platform&&) noexcept;
};

// Chooses the backend as described above. `forced` (a backend name) overrides
// the environment. Falls back to sim (with a console line) when the backend asked
// for cannot be reached.
std::unique_ptr<Platform> createPlatform(const std::string& forced = {});

// Whether an X display can be opened (DISPLAY set and the server answering).
bool x11DisplayReachable();

// Called once, on the thread that noticed, when the X server is gone. Installs
// the process's handler for that loss instead of Xlib's (or Qt's), which would
// exit() from inside the library call; the plugin's connections then simply
// fail. Call after the GUI toolkit has connected, so its handler is replaced.
void setXConnectionLostListener(std::function<void()> listener);

}  // namespace tavrix::platform
