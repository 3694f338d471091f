/*
 * Passes display requests to four helpers held in Impl, which list the displays, watch for
 * changes, switch modes and handle colour profiles. This layer adds little beyond converting
 * values to the types that the helpers or the replies use. The accessibility calls are the
 * exception and go straight to the platform's workspace. All helpers work on the one platform
 * given at construction, and the monitor and the colour profiles share a single enumeration.
 */
#include "input_relay/display/display_operations.h"

#include "input_relay/display/color_profiles.h"
#include "input_relay/display/display_enumeration.h"
#include "input_relay/display/display_modes.h"
#include "input_relay/display/display_monitor.h"
#include "input_relay/plugin_log.h"

#include <QTimer>
#include <QUrl>

namespace tavrix::input_relay {

namespace {

// The timer belongs to the calling thread, so fn runs there, and only if that thread has a running
// event loop. A delay of 0 means the next pass of the loop.
void singleShotOnCurrentThread(int delayMs, std::function<void()> fn)
{
    QTimer::singleShot(delayMs, std::move(fn));
}

}  // namespace

struct DisplayOperations::Impl {
    // The platform's display system is dereferenced here, so it must be set before construction.
    // An empty delayedRun selects the timer above; passing one lets the caller decide when and
    // where delayed work runs.
    Impl(platform::Platform& p, std::function<void(EncodableMap)> notify, DelayedRun delayedRun)
        : platform(p),
          enumeration(p),
          monitor(*p.displays, enumeration, std::move(notify),
                  delayedRun ? std::move(delayedRun) : DelayedRun(singleShotOnCurrentThread)),
          modes(p),
          colors(p, enumeration)
    {
    }

    // Not owned: the platform must outlive this object, because the helpers keep reaching through
    // it.
    platform::Platform& platform;
    // Must stay declared before monitor and colors. Members are built in declaration order and
    // both take a reference to it; destruction runs the other way round, so it also outlives them.
    DisplayEnumeration enumeration;
    DisplayMonitor monitor;
    DisplayModes modes;
    ColorProfiles colors;
};

DisplayOperations::DisplayOperations(platform::Platform& platform, std::function<void(EncodableMap)> notify,
                                     DelayedRun delayedRun)
    : d(std::make_unique<Impl>(platform, std::move(notify), std::move(delayedRun)))
{
}

// Defined here because deleting Impl needs its complete type.
DisplayOperations::~DisplayOperations() = default;

EncodableList DisplayOperations::getDisplayInfo()
{
    return d->enumeration.getDisplayInfo();
}
bool DisplayOperations::startDisplayMonitoring()
{
    return d->monitor.startDisplayMonitoring();
}
void DisplayOperations::stopDisplayMonitoring()
{
    d->monitor.stopDisplayMonitoring();
}

bool DisplayOperations::checkAccessibilityPermission()
{
    const bool trusted = d->platform.workspace->isAccessibilityTrusted();
    pluginLog(QStringLiteral(" 🔐 辅助功能权限: %1").arg(trusted ? QStringLiteral("true") : QStringLiteral("false")));
    return trusted;
}

void DisplayOperations::requestAccessibilityPermission()
{
    // The result is only logged. A caller that needs the state has to ask
    // checkAccessibilityPermission.
    if (d->platform.workspace->requestAccessibilityTrust())
        pluginLog(QStringLiteral(" ✅ 辅助功能权限已授予"));
    else
        pluginLog(QStringLiteral(" 🔐 正在显示辅助功能权限提示"));
}

void DisplayOperations::openAccessibilitySettings()
{
    const QUrl url(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"));
    // Tests the syntax of the address only, not whether the settings page can be opened.
    if (!url.isValid()) {
        pluginLog(QStringLiteral(" ❌ 无法打开辅助功能设置"));
        return;
    }
    d->platform.workspace->openUrl(url.toString());
    pluginLog(QStringLiteral(" 🔧 已打开辅助功能设置"));
}

bool DisplayOperations::setDisplayResolution(uint32_t displayId, int64_t width, int64_t height,
                                             std::optional<double> refreshRate)
{
    return d->modes.setDisplayResolution(displayId, width, height, refreshRate);
}

bool DisplayOperations::setDisplayResolutionOptimized(uint32_t displayId, int64_t width, int64_t height,
                                                      std::optional<double> refreshRate, bool preferHiDPI)
{
    return d->modes.setDisplayResolutionOptimized(displayId, width, height, refreshRate, preferHiDPI);
}

EncodableMap DisplayOperations::getDisplayNativeResolution(uint32_t displayId)
{
    // The sizes keep the number type of NativeResolution, whereas getDisplayResolution casts its
    // sizes to double. This reply has no refresh rate.
    const NativeResolution native = d->modes.getDisplayNativeResolution(displayId);
    EncodableMap map;
    map.set("width", native.width);
    map.set("height", native.height);
    return map;
}

bool DisplayOperations::isRetinaDisplay(uint32_t displayId)
{
    return d->modes.isRetinaDisplay(displayId);
}

bool DisplayOperations::setDisplayResolutionSystemLevel(uint32_t displayId, int64_t width, int64_t height,
                                                        std::optional<double> refreshRate)
{
    // True means that the mode change was accepted, even if the later read-back shows another
    // size. A successful change includes the 500 ms pause before that read-back.
    return d->modes.setDisplayResolutionSystemLevel(displayId, width, height, refreshRate);
}

bool DisplayOperations::setDisplayResolutionAppleScript(uint32_t displayId, int64_t width, int64_t height,
                                                        std::optional<double> refreshRate)
{
    // May start the display tool and then osascript before it falls back to the system-level
    // setter.
    return d->modes.setDisplayResolutionAppleScript(displayId, width, height, refreshRate);
}

EncodableMap DisplayOperations::getDisplayResolution(uint32_t displayId)
{
    return d->modes.getDisplayResolution(displayId);
}

EncodableList DisplayOperations::getAvailableResolutions(uint32_t displayId)
{
    return d->modes.getAvailableResolutions(displayId);
}

bool DisplayOperations::setMainDisplay(uint32_t displayId)
{
    return d->modes.setMainDisplay(displayId);
}
int64_t DisplayOperations::getMainDisplayId()
{
    return d->modes.getMainDisplayId();
}

bool DisplayOperations::setDisplayColorSpace(uint32_t displayId, const std::string& colorSpaceName)
{
    // fromStdString reads the bytes as UTF-8, so the name must arrive in that encoding.
    return d->colors.setDisplayColorSpace(displayId, QString::fromStdString(colorSpaceName));
}

EncodableList DisplayOperations::getAvailableColorSpaces(uint32_t displayId)
{
    return d->colors.getAvailableColorSpaces(displayId);
}

EncodableMap DisplayOperations::getDisplayColorProfile(uint32_t displayId)
{
    return d->colors.getDisplayColorProfile(displayId);
}

}  // namespace tavrix::input_relay
