#pragma once
// Launch at login, answered by the host over the channel "launch_at_startup":
// query, enable, disable. A set request goes to the host only when the
// current state differs from the wanted one. Failures (error replies, a host
// that does not know the method, no channel) throw LaunchAtStartupError.

#include "engine/binary_messenger.h"
#include "engine/method_channel.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <stdexcept>

namespace tavrix {

class LaunchAtStartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LaunchAtStartup {
public:
    static constexpr const char* kChannelName = "launch_at_startup";

    // nullptr: no host; every call fails.
    explicit LaunchAtStartup(engine::BinaryMessenger* messenger);

    QCoro::Task<bool> isEnabled();
    // True once the host has the wanted state.
    QCoro::Task<bool> enable() { return setEnabled(true); }
    QCoro::Task<bool> disable() { return setEnabled(false); }

    // The facility on the host's messenger (set at start-up).
    static LaunchAtStartup& instance();
    static void attach(engine::BinaryMessenger* messenger);

private:
    QCoro::Task<bool> setEnabled(bool wanted);
    QCoro::Task<engine::EncodableValue> call(std::string method, engine::EncodableValue arguments);

    std::unique_ptr<engine::MethodChannel> m_channel;
};

}  // namespace tavrix
