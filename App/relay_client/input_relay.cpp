#include "App/relay_client/input_relay.h"

#include "engine/method_channel.h"

#include <cstdio>
#include <memory>

namespace tavrix {

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;
using engine::MethodResult;

InputRelayError::InputRelayError(Kind kind, std::string method, std::string code, std::string message,
                                 EncodableValue details)
    : std::runtime_error(method + ": " + code + (message.empty() ? std::string() : ": " + message)),
      m_kind(kind),
      m_method(std::move(method)),
      m_code(std::move(code)),
      m_message(std::move(message)),
      m_details(std::move(details))
{
}

namespace {

struct ChannelState {
    std::unique_ptr<engine::MethodChannel> channel;
    InputRelay::DisplayChangeCallback displayChangeCallback;
    bool handlerInstalled = false;
};

ChannelState& state()
{
    static auto* s = new ChannelState;  // lives as long as the process: nothing runs at exit
    return *s;
}

// Sends one call and gives the reply's value; error and "not implemented"
// replies are raised.
QCoro::Task<EncodableValue> invoke(std::string method, EncodableValue arguments = {})
{
    if (!state().channel)
        throw InputRelayError(InputRelayError::Kind::NotAttached, method, "channel-not-attached",
                              "the \"input_relay\" channel is not attached");
    const MethodResult result = co_await state().channel->call(method, std::move(arguments));
    if (result.isError())
        throw InputRelayError(InputRelayError::Kind::PlatformError, method, result.error().code, result.error().message,
                              result.error().details);
    if (result.isNotImplemented())
        throw InputRelayError(InputRelayError::Kind::NotImplemented, method, "not-implemented",
                              "no implementation found for method " + method + " on channel input_relay");
    co_return result.value();
}

[[noreturn]] void wrongType(const std::string& method, const char* expected, const EncodableValue& value)
{
    throw InputRelayError(InputRelayError::Kind::WrongResultType, method, "wrong-result-type",
                          std::string("expected ") + expected + ", got " + engine::toDebugString(value));
}

bool asBool(const std::string& method, const EncodableValue& value)
{
    if (const auto b = value.toBool())
        return *b;
    wrongType(method, "a boolean", value);
}

int64_t asInt(const std::string& method, const EncodableValue& value)
{
    if (const auto i = value.toInt())
        return *i;
    wrongType(method, "an integer", value);
}

EncodableMap asMap(const std::string& method, const EncodableValue& value)
{
    if (const EncodableMap* map = value.toMap())
        return *map;
    wrongType(method, "a map", value);
}

std::vector<EncodableMap> asMapList(const std::string& method, const EncodableValue& value)
{
    const EncodableList* list = value.toList();
    if (!list)
        wrongType(method, "a list", value);
    std::vector<EncodableMap> maps;
    maps.reserve(list->size());
    for (const EncodableValue& element : *list)
        maps.push_back(asMap(method, element));
    return maps;
}

EncodableMap point(double x, double y)
{
    return EncodableMap{{"x", x}, {"y", y}};
}

EncodableMap pan(double startX, double startY, double endX, double endY, double duration)
{
    return EncodableMap{{"startX", startX}, {"startY", startY}, {"endX", endX}, {"endY", endY}, {"duration", duration}};
}

EncodableMap resolution(int64_t displayId, int64_t width, int64_t height, std::optional<double> refreshRate)
{
    return EncodableMap{{"displayId", displayId},
                        {"width", width},
                        {"height", height},
                        {"refreshRate", refreshRate ? EncodableValue(*refreshRate) : EncodableValue()}};
}

EncodableMap display(int64_t displayId)
{
    return EncodableMap{{"displayId", displayId}};
}

QCoro::Task<bool> boolCall(std::string method, EncodableValue arguments = {})
{
    const EncodableValue value = co_await invoke(method, std::move(arguments));
    co_return asBool(method, value);
}

QCoro::Task<EncodableMap> mapCall(std::string method, EncodableValue arguments = {})
{
    const EncodableValue value = co_await invoke(method, std::move(arguments));
    co_return asMap(method, value);
}

QCoro::Task<std::vector<EncodableMap>> mapListCall(std::string method, EncodableValue arguments = {})
{
    const EncodableValue value = co_await invoke(method, std::move(arguments));
    co_return asMapList(method, value);
}

QCoro::Task<void> voidCall(std::string method, EncodableValue arguments = {})
{
    co_await invoke(std::move(method), std::move(arguments));
}

void handleIncomingCall(const engine::MethodCall& call, engine::MethodResponder responder)
{
    const auto& callback = state().displayChangeCallback;
    if (call.method == "onDisplayConfigurationChanged" && callback) {
        if (const EncodableMap* notification = call.arguments.toMap()) {
            const EncodableMap copy = *notification;
            try {
                callback(copy);
            } catch (const std::exception& e) {
                std::fprintf(stdout, "❌ 显示器配置变化回调异常: %s\n", e.what());
            }
        } else {
            std::fprintf(stdout, "⚠️ 显示器配置变化通知的参数不是映射，已忽略: %s\n",
                         engine::toDebugString(call.arguments).c_str());
        }
    }
    // Every incoming call is answered empty, whatever its method.
    responder.success();
}

}  // namespace

void InputRelay::attach(engine::BinaryMessenger* messenger)
{
    auto& s = state();
    if (s.channel)
        s.channel->setMethodCallHandler({});
    s.channel = messenger ? std::make_unique<engine::MethodChannel>(*messenger, kChannelName) : nullptr;
    if (s.channel && s.handlerInstalled)
        s.channel->setMethodCallHandler(handleIncomingCall);
    else
        s.handlerInstalled = false;
}

bool InputRelay::isAttached()
{
    return state().channel != nullptr;
}

void InputRelay::installIncomingCallHandler()
{
    auto& s = state();
    if (!s.channel)
        return;
    s.channel->setMethodCallHandler(handleIncomingCall);
    s.handlerInstalled = true;
}

QCoro::Task<void> InputRelay::moveMouse(double x, double y)
{
    return voidCall("moveMouse", point(x, y));
}
QCoro::Task<void> InputRelay::click(double x, double y)
{
    return voidCall("click", point(x, y));
}
QCoro::Task<void> InputRelay::doubleClick(double x, double y)
{
    return voidCall("doubleClick", point(x, y));
}
QCoro::Task<void> InputRelay::rightClick(double x, double y)
{
    return voidCall("rightClick", point(x, y));
}
QCoro::Task<void> InputRelay::mouseDown(double x, double y)
{
    return voidCall("mouseDown", point(x, y));
}
QCoro::Task<void> InputRelay::mouseDrag(double x, double y)
{
    return voidCall("mouseDrag", point(x, y));
}
QCoro::Task<void> InputRelay::mouseUp(double x, double y)
{
    return voidCall("mouseUp", point(x, y));
}

QCoro::Task<void> InputRelay::scrollWheel(double deltaX, double deltaY, double x, double y)
{
    return voidCall("scrollWheel", EncodableMap{{"x", x}, {"y", y}, {"deltaX", deltaX}, {"deltaY", deltaY}});
}

QCoro::Task<void> InputRelay::simulateZoom(double magnification, double x, double y)
{
    return voidCall("simulateZoom", EncodableMap{{"x", x}, {"y", y}, {"magnification", magnification}});
}

QCoro::Task<void> InputRelay::simulateThreeFingerPan(double startX, double startY, double endX, double endY)
{
    return voidCall("simulateThreeFingerPan", pan(startX, startY, endX, endY, 0.8));
}

QCoro::Task<void> InputRelay::simulateFourFingerPan(double startX, double startY, double endX, double endY)
{
    return voidCall("simulateFourFingerPan", pan(startX, startY, endX, endY, 0.5));
}

QCoro::Task<void> InputRelay::simulateFiveFingerPan(double startX, double startY, double endX, double endY)
{
    return voidCall("simulateFiveFingerPan", pan(startX, startY, endX, endY, 0.5));
}

QCoro::Task<void> InputRelay::simulateMissionControlAdvanced()
{
    return voidCall("simulateMissionControlAdvanced");
}

QCoro::Task<void> InputRelay::simulateKeyPress(int keyCode, std::vector<std::string> modifiers)
{
    EncodableList list;
    list.reserve(modifiers.size());
    for (auto& m : modifiers)
        list.emplace_back(std::move(m));
    return voidCall("simulateKeyPress", EncodableMap{{"keyCode", int32_t(keyCode)}, {"modifiers", std::move(list)}});
}

QCoro::Task<std::vector<EncodableMap>> InputRelay::getDisplayInfo()
{
    return mapListCall("getDisplayInfo");
}

QCoro::Task<int64_t> InputRelay::getMainDisplayId()
{
    const EncodableValue value = co_await invoke("getMainDisplayId");
    co_return asInt("getMainDisplayId", value);
}

QCoro::Task<EncodableMap> InputRelay::getDisplayResolution(int64_t displayId)
{
    return mapCall("getDisplayResolution", display(displayId));
}

QCoro::Task<std::vector<EncodableMap>> InputRelay::getAvailableResolutions(int64_t displayId)
{
    return mapListCall("getAvailableResolutions", display(displayId));
}

QCoro::Task<EncodableMap> InputRelay::getDisplayNativeResolution(int64_t displayId)
{
    return mapCall("getDisplayNativeResolution", display(displayId));
}

QCoro::Task<bool> InputRelay::isRetinaDisplay(int64_t displayId)
{
    return boolCall("isRetinaDisplay", display(displayId));
}

QCoro::Task<bool> InputRelay::setDisplayResolution(int64_t displayId, int64_t width, int64_t height,
                                                   std::optional<double> refreshRate)
{
    return boolCall("setDisplayResolution", resolution(displayId, width, height, refreshRate));
}

QCoro::Task<bool> InputRelay::setDisplayResolutionOptimized(int64_t displayId, int64_t width, int64_t height,
                                                            std::optional<double> refreshRate)
{
    EncodableMap arguments = resolution(displayId, width, height, refreshRate);
    arguments.set("preferHiDPI", true);
    return boolCall("setDisplayResolutionOptimized", std::move(arguments));
}

QCoro::Task<bool> InputRelay::setDisplayResolutionSystemLevel(int64_t displayId, int64_t width, int64_t height,
                                                              std::optional<double> refreshRate)
{
    return boolCall("setDisplayResolutionSystemLevel", resolution(displayId, width, height, refreshRate));
}

QCoro::Task<bool> InputRelay::setDisplayResolutionAppleScript(int64_t displayId, int64_t width, int64_t height,
                                                              std::optional<double> refreshRate)
{
    return boolCall("setDisplayResolutionAppleScript", resolution(displayId, width, height, refreshRate));
}

QCoro::Task<std::vector<EncodableMap>> InputRelay::getAvailableColorSpaces(int64_t displayId)
{
    return mapListCall("getAvailableColorSpaces", display(displayId));
}

QCoro::Task<EncodableMap> InputRelay::getDisplayColorProfile(int64_t displayId)
{
    return mapCall("getDisplayColorProfile", display(displayId));
}

QCoro::Task<bool> InputRelay::setDisplayColorSpace(std::string colorSpaceName, int64_t displayId)
{
    return boolCall("setDisplayColorSpace",
                    EncodableMap{{"displayId", displayId}, {"colorSpaceName", std::move(colorSpaceName)}});
}

QCoro::Task<bool> InputRelay::startDisplayMonitoring()
{
    installIncomingCallHandler();
    return boolCall("startDisplayMonitoring");
}

QCoro::Task<bool> InputRelay::stopDisplayMonitoring()
{
    return boolCall("stopDisplayMonitoring");
}

void InputRelay::setDisplayConfigurationChangedCallback(DisplayChangeCallback callback)
{
    const bool given = bool(callback);
    state().displayChangeCallback = std::move(callback);
    if (given)
        installIncomingCallHandler();
}

QCoro::Task<bool> InputRelay::checkAccessibilityPermission()
{
    return boolCall("checkAccessibilityPermission");
}
QCoro::Task<void> InputRelay::requestAccessibilityPermission()
{
    return voidCall("requestAccessibilityPermission");
}
QCoro::Task<void> InputRelay::openAccessibilitySettings()
{
    return voidCall("openAccessibilitySettings");
}
QCoro::Task<EncodableMap> InputRelay::getCurrentMousePosition()
{
    return mapCall("getCurrentMousePosition");
}

QCoro::Task<bool> InputRelay::disableKernelTouchscreen()
{
    return boolCall("disableKernelTouchscreen");
}
QCoro::Task<bool> InputRelay::enableKernelTouchscreen()
{
    return boolCall("enableKernelTouchscreen");
}
QCoro::Task<bool> InputRelay::mapKernelTouchscreenToDisplay(int64_t displayId)
{
    return boolCall("mapKernelTouchscreenToDisplay", display(displayId));
}
QCoro::Task<bool> InputRelay::unmapKernelTouchscreen()
{
    return boolCall("unmapKernelTouchscreen");
}

}  // namespace tavrix
