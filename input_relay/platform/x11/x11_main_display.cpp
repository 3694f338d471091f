/*
 * Asks RandR for the current layout and returns the top-left of one lit output in root
 * coordinates. The primary output is tried first, then the others in the server's order, each
 * through the same helper, which yields nothing for an output that shows no picture.
 */
#include "input_relay/platform/x11/x11_main_display.h"

#include <X11/extensions/Xrandr.h>

#include <memory>

namespace tavrix::platform::x11 {

namespace {
// Xrandr hands out structures the caller must free, each with its own function; these deleters
// cover the early returns too.
struct ResourcesDeleter {
    void operator()(XRRScreenResources* r) const { XRRFreeScreenResources(r); }
};
struct OutputDeleter {
    void operator()(XRROutputInfo* o) const { XRRFreeOutputInfo(o); }
};
struct CrtcDeleter {
    void operator()(XRRCrtcInfo* c) const { XRRFreeCrtcInfo(c); }
};

std::optional<QPoint> litOutputOrigin(Display* display, XRRScreenResources* resources, RROutput output)
{
    std::unique_ptr<XRROutputInfo, OutputDeleter> info(XRRGetOutputInfo(display, resources, output));
    // A connected output that is switched off has no CRTC, hence no position.
    if (!info || info->connection != RR_Connected || info->crtc == None)
        return std::nullopt;
    std::unique_ptr<XRRCrtcInfo, CrtcDeleter> crtc(XRRGetCrtcInfo(display, resources, info->crtc));
    if (!crtc || crtc->mode == None)
        return std::nullopt;
    return QPoint(crtc->x, crtc->y);
}
}  // namespace

std::optional<QPoint> mainDisplayRootOrigin(Display* display)
{
    int eventBase = 0;
    int errorBase = 0;
    if (!display || !XRRQueryExtension(display, &eventBase, &errorBase))
        return std::nullopt;
    const Window root = DefaultRootWindow(display);
    // The current configuration only: no hardware probe.
    std::unique_ptr<XRRScreenResources, ResourcesDeleter> resources(XRRGetScreenResourcesCurrent(display, root));
    if (!resources)
        return std::nullopt;
    const RROutput primary = XRRGetOutputPrimary(display, root);
    if (primary != None) {
        if (auto origin = litOutputOrigin(display, resources.get(), primary))
            return origin;
    }
    // Reached when no primary is set or it is dark: if outputs[0] is unplugged and outputs[1] is
    // lit at (1920, 0), the result is (1920, 0).
    for (int i = 0; i < resources->noutput; ++i) {
        if (auto origin = litOutputOrigin(display, resources.get(), resources->outputs[i]))
            return origin;
    }
    return std::nullopt;
}

}  // namespace tavrix::platform::x11
