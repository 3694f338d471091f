#include "input_relay/dispatch/method_table.h"

#include "input_relay/display/display_operations.h"
#include "input_relay/display/kernel_touchscreen_operations.h"
#include "input_relay/events/keyboard_operations.h"
#include "input_relay/events/mouse_operations.h"
#include "input_relay/events/pan_gestures.h"
#include "input_relay/events/system_gestures.h"

namespace tavrix::input_relay {

using engine::EncodableValue;

namespace {
using A = ArgType;
const std::vector<ArgRule> kPoint = {{"x", A::number}, {"y", A::number}};
const std::vector<ArgRule> kDisplay = {{"displayId", A::displayId}};
const std::vector<ArgRule> kResolution = {{"displayId", A::displayId}, {"width", A::integer}, {"height", A::integer}};
const std::vector<ArgRule> kRate = {MethodArguments::kRefreshRate};
const std::vector<ArgRule> kRateAndHiDPI = {MethodArguments::kRefreshRate, MethodArguments::kPreferHiDPI};
const std::vector<ArgRule> kSegment = {
    {"startX", A::number}, {"startY", A::number}, {"endX", A::number}, {"endY", A::number}};

std::vector<ArgRule> with(std::vector<ArgRule> base, std::initializer_list<ArgRule> more)
{
    base.insert(base.end(), more);
    return base;
}

// Wraps an operation that replies null.
template <typename F>
std::function<EncodableValue(const MethodArguments&)> replyNull(F operation)
{
    return [operation](const MethodArguments& a) {
        operation(a);
        return EncodableValue();
    };
}

QPointF xy(const MethodArguments& a)
{
    return a.point("x", "y");
}
QPointF segmentStart(const MethodArguments& a)
{
    return a.point("startX", "startY");
}
QPointF segmentEnd(const MethodArguments& a)
{
    return a.point("endX", "endY");
}
}  // namespace

std::vector<MethodEntry> buildMethodTable(MethodTargets t)
{
    // The targets hold references to objects that outlive the table; each
    // handler copies them.
    auto pan = [t](int fingers) {
        return replyNull([t, fingers](const MethodArguments& a) {
            t.pans.simulateThreeFingerPan(segmentStart(a), segmentEnd(a), a.number("duration"), fingers);
        });
    };
    const auto panArgs = with(kSegment, {{"duration", A::number}});

    return {
        {"click", kPoint, replyNull([t](const MethodArguments& a) { t.mouse.click(xy(a)); })},
        {"moveMouse", kPoint, replyNull([t](const MethodArguments& a) { t.mouse.moveMouse(xy(a)); })},
        {"mouseDown", kPoint, replyNull([t](const MethodArguments& a) { t.mouse.mouseDown(xy(a)); })},
        {"mouseUp", kPoint, replyNull([t](const MethodArguments& a) { t.mouse.mouseUp(xy(a)); })},
        {"mouseDrag", kPoint, replyNull([t](const MethodArguments& a) { t.mouse.mouseDrag(xy(a)); })},
        {"getCurrentMousePosition",
         {},
         [t](const MethodArguments&) { return EncodableValue(t.mouse.getCurrentMousePosition()); }},
        {"getDisplayInfo", {}, [t](const MethodArguments&) { return EncodableValue(t.displays.getDisplayInfo()); }},
        {"setDisplayResolution", kResolution,
         [t](const MethodArguments& a) {
             return EncodableValue(t.displays.setDisplayResolution(a.displayId(), a.integer("width"),
                                                                   a.integer("height"), a.refreshRate()));
         },
         kRate},
        {"setDisplayResolutionOptimized", kResolution,
         [t](const MethodArguments& a) {
             return EncodableValue(t.displays.setDisplayResolutionOptimized(
                 a.displayId(), a.integer("width"), a.integer("height"), a.refreshRate(), a.preferHiDPI()));
         },
         kRateAndHiDPI},
        {"getDisplayNativeResolution", kDisplay,
         [t](const MethodArguments& a) {
             return EncodableValue(t.displays.getDisplayNativeResolution(a.displayId()));
         }},
        {"isRetinaDisplay", kDisplay,
         [t](const MethodArguments& a) { return EncodableValue(t.displays.isRetinaDisplay(a.displayId())); }},
        {"setDisplayResolutionSystemLevel", kResolution,
         [t](const MethodArguments& a) {
             return EncodableValue(t.displays.setDisplayResolutionSystemLevel(a.displayId(), a.integer("width"),
                                                                              a.integer("height"), a.refreshRate()));
         },
         kRate},
        {"setDisplayResolutionAppleScript", kResolution,
         [t](const MethodArguments& a) {
             return EncodableValue(t.displays.setDisplayResolutionAppleScript(a.displayId(), a.integer("width"),
                                                                              a.integer("height"), a.refreshRate()));
         },
         kRate},
        {"getDisplayResolution", kDisplay,
         [t](const MethodArguments& a) { return EncodableValue(t.displays.getDisplayResolution(a.displayId())); }},
        {"getAvailableResolutions", kDisplay,
         [t](const MethodArguments& a) { return EncodableValue(t.displays.getAvailableResolutions(a.displayId())); }},
        {"setMainDisplay", kDisplay,
         [t](const MethodArguments& a) { return EncodableValue(t.displays.setMainDisplay(a.displayId())); }},
        {"getMainDisplayId", {}, [t](const MethodArguments&) { return EncodableValue(t.displays.getMainDisplayId()); }},
        {"setDisplayColorSpace", with(kDisplay, {{"colorSpaceName", A::text}}),
         [t](const MethodArguments& a) {
             return EncodableValue(t.displays.setDisplayColorSpace(a.displayId(), a.text("colorSpaceName")));
         }},
        {"getAvailableColorSpaces", kDisplay,
         [t](const MethodArguments& a) { return EncodableValue(t.displays.getAvailableColorSpaces(a.displayId())); }},
        {"getDisplayColorProfile", kDisplay,
         [t](const MethodArguments& a) { return EncodableValue(t.displays.getDisplayColorProfile(a.displayId())); }},
        {"checkAccessibilityPermission",
         {},
         [t](const MethodArguments&) { return EncodableValue(t.displays.checkAccessibilityPermission()); }},
        {"requestAccessibilityPermission", {}, replyNull([t](const MethodArguments&) {
             t.displays.requestAccessibilityPermission();
         })},
        {"startDisplayMonitoring",
         {},
         [t](const MethodArguments&) { return EncodableValue(t.displays.startDisplayMonitoring()); }},
        {"stopDisplayMonitoring",
         {},
         [t](const MethodArguments&) {
             t.displays.stopDisplayMonitoring();
             return EncodableValue(true);
         }},
        {"openAccessibilitySettings", {}, replyNull([t](const MethodArguments&) {
             t.displays.openAccessibilitySettings();
         })},
        {"clickAtCurrentPosition", {}, replyNull([t](const MethodArguments&) { t.mouse.clickAtCurrentPosition(); })},
        {"doubleClickAtCurrentPosition", {}, replyNull([t](const MethodArguments&) {
             t.mouse.doubleClickAtCurrentPosition();
         })},
        {"doubleClick", kPoint, replyNull([t](const MethodArguments& a) { t.mouse.doubleClick(xy(a)); })},
        {"drag", with(kSegment, {{"duration", A::integer}}), replyNull([t](const MethodArguments& a) {
             t.mouse.drag(segmentStart(a), segmentEnd(a), a.integer("duration"));
         })},
        {"simulateTwoFingerPan", panArgs, replyNull([t](const MethodArguments& a) {
             t.pans.simulateTwoFingerPan(segmentStart(a), segmentEnd(a), a.number("duration"));
         })},
        {"simulateThreeFingerPan", panArgs, pan(3)},
        {"simulateFourFingerPan", panArgs, pan(4)},
        {"simulateFiveFingerPan", panArgs, pan(5)},
        {"scrollWheel", with(kPoint, {{"deltaX", A::number}, {"deltaY", A::number}}),
         replyNull(
             [t](const MethodArguments& a) { t.mouse.scrollWheel(xy(a), a.number("deltaX"), a.number("deltaY")); })},
        {"scrollWheelAtCurrentPosition",
         {{"deltaX", A::number}, {"deltaY", A::number}},
         replyNull([t](const MethodArguments& a) {
             t.mouse.scrollWheelAtCurrentPosition(a.number("deltaX"), a.number("deltaY"));
         })},
        {"simulateZoom", with(kPoint, {{"magnification", A::number}}),
         replyNull([t](const MethodArguments& a) { t.mouse.simulateZoom(xy(a), a.number("magnification")); })},
        {"rightClick", kPoint, replyNull([t](const MethodArguments& a) { t.mouse.rightClick(xy(a)); })},
        {"rightClickAtCurrentPosition", {}, replyNull([t](const MethodArguments&) {
             t.mouse.rightClickAtCurrentPosition();
         })},
        {"simulateKeyPress",
         {{"keyCode", A::keyCode}, {"modifiers", A::textList}},
         replyNull(
             [t](const MethodArguments& a) { t.keyboard.simulateKeyPress(a.keyCode(), a.textList("modifiers")); })},
        {"simulateControlUp", {}, replyNull([t](const MethodArguments&) { t.keyboard.simulateControlUp(); })},
        {"simulateF3Key", {}, replyNull([t](const MethodArguments&) { t.keyboard.simulateF3Key(); })},
        {"simulateMissionControl", {}, replyNull([t](const MethodArguments&) { t.system.simulateMissionControl(); })},
        {"simulateMissionControlAppleScript", {}, replyNull([t](const MethodArguments&) {
             t.system.simulateMissionControlAppleScript();
         })},
        {"simulateMissionControlSystemEvent", {}, replyNull([t](const MethodArguments&) {
             t.system.simulateMissionControlSystemEvent();
         })},
        {"simulateMissionControlAdvanced", {}, replyNull([t](const MethodArguments&) {
             t.system.simulateMissionControlAdvanced();
         })},
        {"simulateCommandTab", {}, replyNull([t](const MethodArguments&) { t.keyboard.simulateCommandTab(); })},
        {"simulateFourFingerSwipe", {{"direction", A::text}}, replyNull([t](const MethodArguments& a) {
             t.system.simulateFourFingerSwipe(QString::fromStdString(a.text("direction")));
         })},
        {"disableKernelTouchscreen",
         {},
         [t](const MethodArguments&) { return EncodableValue(t.touchscreen.disableKernelTouchscreen()); }},
        {"enableKernelTouchscreen",
         {},
         [t](const MethodArguments&) { return EncodableValue(t.touchscreen.enableKernelTouchscreen()); }},
        {"mapKernelTouchscreenToDisplay", kDisplay,
         [t](const MethodArguments& a) {
             return EncodableValue(t.touchscreen.mapKernelTouchscreenToDisplay(a.displayId()));
         }},
        {"unmapKernelTouchscreen",
         {},
         [t](const MethodArguments&) { return EncodableValue(t.touchscreen.unmapKernelTouchscreen()); }},
    };
}

const engine::MethodNames& callerThreadMethods()
{
    // A pointer move: one event posted, its line at most. Clicks, drags and
    // gestures pause between their events, and the display calls may wait
    // for the screens.
    static const engine::MethodNames methods{"moveMouse"};
    return methods;
}

engine::MethodResult dispatchMethodCall(const std::vector<MethodEntry>& table, const engine::MethodCall& call)
{
    static const engine::EncodableValue kNoArguments = engine::EncodableMap{};
    for (const MethodEntry& entry : table) {
        if (entry.name != call.method)
            continue;
        if (entry.arguments.empty())
            return engine::MethodResult::success(entry.run(*MethodArguments::convert(kNoArguments, {})));
        const auto arguments = MethodArguments::convert(call.arguments, entry.arguments);
        if (!arguments)
            continue;
        return engine::MethodResult::success(entry.run(*arguments));
    }
    return engine::MethodResult::notImplemented();
}

}  // namespace tavrix::input_relay
