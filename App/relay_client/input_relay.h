#pragma once
// The application's only client of the plugin channel "input_relay". Every
// operation sends one method call; those with a result check its type and
// raise InputRelayError when it is wrong (null included), as they do for an
// error reply or a method the plugin does not implement. Nothing is caught
// or defaulted here: callers decide.

#include "engine/binary_messenger.h"
#include "engine/encodable_value.h"
#include "engine/standard_codec.h"

#include <QCoro/QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavrix {

class InputRelayError : public std::runtime_error {
public:
    enum class Kind {
        PlatformError,    // the plugin answered with an error
        NotImplemented,   // the plugin does not know the method
        WrongResultType,  // the reply's value is not of the expected type
        NotAttached,      // no channel yet
    };

    InputRelayError(Kind kind, std::string method, std::string code, std::string message,
                    engine::EncodableValue details = {});

    Kind kind() const { return m_kind; }
    const std::string& method() const { return m_method; }
    const std::string& code() const { return m_code; }
    const std::string& message() const { return m_message; }
    const engine::EncodableValue& details() const { return m_details; }

private:
    Kind m_kind;
    std::string m_method;
    std::string m_code;
    std::string m_message;
    engine::EncodableValue m_details;
};

class InputRelay {
public:
    static constexpr const char* kChannelName = "input_relay";
    static constexpr int kEscapeKeyCode = 53;

    using DisplayChangeCallback = std::function<void(const engine::EncodableMap& notification)>;

    // Puts the channel on this messenger (the UI side of the plugin's
    // channel); nullptr takes it down. The callback slot is kept.
    static void attach(engine::BinaryMessenger* messenger);
    static bool isAttached();

    // Pointer, keyboard and gesture synthesis (global desktop coordinates).
    static QCoro::Task<void> moveMouse(double x, double y);
    static QCoro::Task<void> click(double x, double y);
    static QCoro::Task<void> doubleClick(double x, double y);
    static QCoro::Task<void> rightClick(double x, double y);
    static QCoro::Task<void> mouseDown(double x, double y);
    static QCoro::Task<void> mouseDrag(double x, double y);
    static QCoro::Task<void> mouseUp(double x, double y);
    static QCoro::Task<void> scrollWheel(double deltaX, double deltaY, double x, double y);
    static QCoro::Task<void> simulateZoom(double magnification, double x, double y);
    static QCoro::Task<void> simulateThreeFingerPan(double startX, double startY, double endX, double endY);
    static QCoro::Task<void> simulateFourFingerPan(double startX, double startY, double endX, double endY);
    static QCoro::Task<void> simulateFiveFingerPan(double startX, double startY, double endX, double endY);
    static QCoro::Task<void> simulateMissionControlAdvanced();
    static QCoro::Task<void> simulateKeyPress(int keyCode, std::vector<std::string> modifiers);

    // Displays.
    static QCoro::Task<std::vector<engine::EncodableMap>> getDisplayInfo();
    static QCoro::Task<int64_t> getMainDisplayId();
    static QCoro::Task<engine::EncodableMap> getDisplayResolution(int64_t displayId);
    static QCoro::Task<std::vector<engine::EncodableMap>> getAvailableResolutions(int64_t displayId);
    static QCoro::Task<engine::EncodableMap> getDisplayNativeResolution(int64_t displayId);
    static QCoro::Task<bool> isRetinaDisplay(int64_t displayId);
    static QCoro::Task<bool> setDisplayResolution(int64_t displayId, int64_t width, int64_t height,
                                                  std::optional<double> refreshRate);
    static QCoro::Task<bool> setDisplayResolutionOptimized(int64_t displayId, int64_t width, int64_t height,
                                                           std::optional<double> refreshRate);
    static QCoro::Task<bool> setDisplayResolutionSystemLevel(int64_t displayId, int64_t width, int64_t height,
                                                             std::optional<double> refreshRate);
    static QCoro::Task<bool> setDisplayResolutionAppleScript(int64_t displayId, int64_t width, int64_t height,
                                                             std::optional<double> refreshRate);
    static QCoro::Task<std::vector<engine::EncodableMap>> getAvailableColorSpaces(int64_t displayId);
    static QCoro::Task<engine::EncodableMap> getDisplayColorProfile(int64_t displayId);
    static QCoro::Task<bool> setDisplayColorSpace(std::string colorSpaceName, int64_t displayId);
    // Installs the incoming-call handler, then asks the plugin to notify.
    static QCoro::Task<bool> startDisplayMonitoring();
    // Only sends the request; the caller clears the callback afterwards.
    static QCoro::Task<bool> stopDisplayMonitoring();
    // One process-wide slot; an empty callback clears it.
    static void setDisplayConfigurationChangedCallback(DisplayChangeCallback callback);

    // Accessibility permission.
    static QCoro::Task<bool> checkAccessibilityPermission();
    static QCoro::Task<void> requestAccessibilityPermission();
    static QCoro::Task<void> openAccessibilitySettings();
    static QCoro::Task<engine::EncodableMap> getCurrentMousePosition();

    // The monitor's kernel touchscreen device (false: none, or it failed).
    static QCoro::Task<bool> disableKernelTouchscreen();
    static QCoro::Task<bool> enableKernelTouchscreen();
    static QCoro::Task<bool> mapKernelTouchscreenToDisplay(int64_t displayId);
    static QCoro::Task<bool> unmapKernelTouchscreen();

private:
    static void installIncomingCallHandler();
};

}  // namespace tavrix
