#pragma once
// Launch at login as the application sees it: every question goes to the
// host over the channel "launch_at_startup" (the host keeps the real state).

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace tavrix::engine {
class BinaryMessenger;
}

namespace tavrix {

class LaunchAtStartup {
public:
    static constexpr const char* kChannel = "launch_at_startup";

    // Called once by the entry; the name and path are kept for reference only.
    static void setup(const QString& appName, const QString& appPath, engine::BinaryMessenger* messenger);

    // False when the host cannot be asked.
    static QCoro::Task<bool> isEnabled();
    // Asks the host to change the state only when it differs from `enabled`.
    static QCoro::Task<void> setEnabled(bool enabled);
};

}  // namespace tavrix
