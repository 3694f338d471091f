#include <QSocketNotifier>

#include "input_relay/platform/x11/x11_display_system.h"

#include "input_relay/platform/display_backends.h"
#include "input_relay/platform/x11/x11_error_trap.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <map>

#include <algorithm>
#include <climits>
#include <cmath>

namespace tavrix::platform {
namespace {

struct ResourcesDeleter {
    void operator()(XRRScreenResources* r) const { XRRFreeScreenResources(r); }
};
struct OutputInfoDeleter {
    void operator()(XRROutputInfo* o) const { XRRFreeOutputInfo(o); }
};
struct CrtcInfoDeleter {
    void operator()(XRRCrtcInfo* c) const { XRRFreeCrtcInfo(c); }
};
using Resources = std::unique_ptr<XRRScreenResources, ResourcesDeleter>;
using OutputInfo = std::unique_ptr<XRROutputInfo, OutputInfoDeleter>;
using CrtcInfo = std::unique_ptr<XRRCrtcInfo, CrtcInfoDeleter>;

bool quarterTurned(Rotation rotation)
{
    return rotation & (RR_Rotate_90 | RR_Rotate_270);
}

// RandR turns counter-clockwise; the plugin reports degrees clockwise.
double clockwiseDegrees(Rotation rotation)
{
    if (rotation & RR_Rotate_90)
        return 270;
    if (rotation & RR_Rotate_180)
        return 180;
    if (rotation & RR_Rotate_270)
        return 90;
    return 0;
}

struct Output {
    RROutput id = 0;
    RRCrtc crtc = 0;
    int x = 0;  // root position and size of its CRTC (size already turned)
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    Rotation rotation = RR_Rotate_0;
    RRMode mode = 0;
    QString name;
    std::vector<RRMode> modes;
    std::optional<EdidInfo> edid;
};

struct Layout {
    std::vector<Output> active;  // in the server's output order
    std::vector<XRRModeInfo> modeInfos;
    RROutput main = 0;

    const Output* find(DisplayId id) const
    {
        for (const auto& output : active)
            if (output.id == id)
                return &output;
        return nullptr;
    }
    const Output* mainOutput() const { return find(static_cast<DisplayId>(main)); }
    const XRRModeInfo* modeInfo(RRMode mode) const
    {
        for (const auto& info : modeInfos)
            if (info.id == mode)
                return &info;
        return nullptr;
    }
};

struct CrtcChange {
    RRCrtc crtc;
    int x;
    int y;
    RRMode mode;
    Rotation rotation;
};

DisplayMode modeFromInfo(const XRRModeInfo& info)
{
    DisplayMode mode;
    mode.modeId = info.id;
    mode.width = mode.pixelWidth = info.width;
    mode.height = mode.pixelHeight = info.height;
    const double lines = double(info.hTotal) * double(info.vTotal);
    if (lines > 0 && info.dotClock > 0) {
        double rate = double(info.dotClock) / lines;
        if (info.modeFlags & RR_DoubleScan)
            rate /= 2;
        if (info.modeFlags & RR_Interlace)
            rate *= 2;
        mode.refreshRate = rate;
    }
    mode.usableForDesktop = true;
    return mode;
}

std::map<DisplayId, DisplayPlacement> placement(const Layout& layout)
{
    std::map<DisplayId, DisplayPlacement> placed;
    const Output* main = layout.mainOutput();
    for (const auto& output : layout.active) {
        const DisplayBounds bounds{double(output.x - (main ? main->x : 0)), double(output.y - (main ? main->y : 0)),
                                   double(output.width), double(output.height)};
        placed[static_cast<DisplayId>(output.id)] = {bounds, output.mode, double(output.rotation)};
    }
    return placed;
}

}  // namespace

struct X11DisplaySystem::Impl {
    Display* display = nullptr;
    Window root = 0;
    int eventBase = 0;
    Atom edidAtom = 0;

    // The layout held for the current question (see holdSnapshot).
    int holds = 0;
    std::shared_ptr<const Layout> held;
    // While the server's change events are listened to: the last reading,
    // kept until one arrives (or this system changes the layout itself), so
    // that the periodic display polls cost no round trips between changes.
    std::shared_ptr<const Layout> kept;
    uint64_t layoutReads = 0;

    ReconfigurationCallbacks callbacks;
    std::unique_ptr<QSocketNotifier> notifier;
    bool eventCheckQueued = false;
    std::map<DisplayId, DisplayPlacement> lastPlacement;
    DisplayId lastMain = 0;

    ~Impl()
    {
        notifier.reset();
        if (display)
            XCloseDisplay(display);
    }

    // The held layout, the kept one, or a fresh reading.
    std::shared_ptr<const Layout> snapshot();
    // A change event (or any other) has reached the connection and not been read yet.
    bool eventsWaiting() { return XEventsQueued(display, QueuedAfterReading) > 0; }
    Layout readLayout();
    std::optional<EdidInfo> readEdid(RROutput output);
    // After a change made here: the next read sees the new layout.
    void changed()
    {
        held.reset();
        kept.reset();
    }
    int applyCrtcChanges(const Layout& layout, const std::vector<CrtcChange>& changes);
    void processEvents();
    void scheduleEventCheck();
    void announceChanges();
};

std::unique_ptr<X11DisplaySystem> X11DisplaySystem::open()
{
    Display* display = openXConnection();
    if (!display)
        return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor) || major < 1
        || (major == 1 && minor < 3)) {
        XCloseDisplay(display);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->display = display;
    impl->root = DefaultRootWindow(display);
    impl->eventBase = eventBase;
    impl->edidAtom = XInternAtom(display, "EDID", False);
    return std::unique_ptr<X11DisplaySystem>(new X11DisplaySystem(std::move(impl)));
}

X11DisplaySystem::X11DisplaySystem(std::unique_ptr<Impl> impl) : d(std::move(impl)) { }

X11DisplaySystem::~X11DisplaySystem() = default;

_XDisplay* X11DisplaySystem::connection() const
{
    return d->display;
}

unsigned long X11DisplaySystem::rootWindow() const
{
    return d->root;
}

class X11SnapshotHold : public SnapshotHold {
public:
    explicit X11SnapshotHold(X11DisplaySystem::Impl& impl);
    ~X11SnapshotHold() override;

private:
    X11DisplaySystem::Impl& m_impl;
};

std::unique_ptr<SnapshotHold> X11DisplaySystem::holdSnapshot()
{
    return std::make_unique<X11SnapshotHold>(*d);
}

X11SnapshotHold::X11SnapshotHold(X11DisplaySystem::Impl& impl) : m_impl(impl)
{
    ++m_impl.holds;
}

X11SnapshotHold::~X11SnapshotHold()
{
    if (--m_impl.holds == 0)
        m_impl.held.reset();
}

uint64_t X11DisplaySystem::layoutReads() const
{
    return d->layoutReads;
}

std::shared_ptr<const Layout> X11DisplaySystem::Impl::snapshot()
{
    if (held)
        return held;
    // Before it is trusted, whatever the server has sent is looked at (one
    // read without waiting): a change made a moment ago is never missed.
    if (kept && eventsWaiting()) {
        kept.reset();
        scheduleEventCheck();
    }
    auto layout = kept ? kept : std::make_shared<const Layout>(readLayout());
    if (holds > 0)
        held = layout;
    if (notifier)
        kept = layout;
    return layout;
}

std::optional<EdidInfo> X11DisplaySystem::Impl::readEdid(RROutput output)
{
    if (edidAtom == None)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    // 256 longs: room for the base block and its extension blocks.
    const int status = XRRGetOutputProperty(display, output, edidAtom, 0, 256, False, False, AnyPropertyType, &type,
                                            &format, &count, &remaining, &data);
    QByteArray bytes;
    if (status == Success && data && format == 8)
        bytes = QByteArray(reinterpret_cast<const char*>(data), int(count));
    if (data)
        XFree(data);
    if (bytes.isEmpty())
        return std::nullopt;
    return parseEdid(bytes);
}

// Resources, outputs, CRTCs, modes and EDIDs in one pass. An output whose
// requests fail (unplugged while being read) is left out; the others stay.
Layout X11DisplaySystem::Impl::readLayout()
{
    ++layoutReads;
    XErrorTrap trap(display);
    Resources resources(XRRGetScreenResourcesCurrent(display, root));
    const RROutput primary = XRRGetOutputPrimary(display, root);
    Layout layout;
    if (!resources)
        return layout;
    layout.modeInfos.assign(resources->modes, resources->modes + resources->nmode);
    for (int i = 0; i < resources->noutput; ++i) {
        const unsigned long firstRequest = NextRequest(display);
        OutputInfo info(XRRGetOutputInfo(display, resources.get(), resources->outputs[i]));
        if (!info || info->crtc == None)
            continue;
        CrtcInfo crtc(XRRGetCrtcInfo(display, resources.get(), info->crtc));
        if (!crtc || crtc->mode == None)
            continue;
        Output output;
        output.id = resources->outputs[i];
        output.crtc = info->crtc;
        output.x = crtc->x;
        output.y = crtc->y;
        output.width = crtc->width;
        output.height = crtc->height;
        output.rotation = crtc->rotation;
        output.mode = crtc->mode;
        output.name = QString::fromLocal8Bit(info->name, info->nameLen);
        output.modes.assign(info->modes, info->modes + info->nmode);
        output.edid = readEdid(output.id);
        if (trap.errorBetween(firstRequest, NextRequest(display)) != 0)
            continue;
        layout.active.push_back(std::move(output));
    }

    if (layout.find(primary)) {
        layout.main = primary;
    } else {
        const auto atOrigin = std::find_if(layout.active.begin(), layout.active.end(),
                                           [](const Output& o) { return o.x == 0 && o.y == 0; });
        if (atOrigin != layout.active.end())
            layout.main = atOrigin->id;
        else if (!layout.active.empty())
            layout.main = layout.active.front().id;
    }
    if (notifier && XEventsQueued(display, QueuedAlready) > 0)
        scheduleEventCheck();
    return layout;
}

std::optional<std::vector<DisplayId>> X11DisplaySystem::activeDisplays(uint32_t maxDisplays)
{
    const auto snapshot = d->snapshot();
    const Layout& layout = *snapshot;
    std::vector<DisplayId> ids;
    for (const auto& output : layout.active) {
        if (ids.size() >= maxDisplays)
            break;
        ids.push_back(static_cast<DisplayId>(output.id));
    }
    return ids;
}

DisplayId X11DisplaySystem::mainDisplay()
{
    return static_cast<DisplayId>(d->snapshot()->main);
}

X11DisplaySystem::Point X11DisplaySystem::rootToGlobal(Point root)
{
    const auto snapshot = d->snapshot();
    const Layout& layout = *snapshot;
    const Output* main = layout.mainOutput();
    if (!main)
        return root;
    return {root.x - main->x, root.y - main->y};
}

X11DisplaySystem::Point X11DisplaySystem::globalToRoot(Point global)
{
    const auto snapshot = d->snapshot();
    const Layout& layout = *snapshot;
    const Output* main = layout.mainOutput();
    if (!main)
        return global;
    return {global.x + main->x, global.y + main->y};
}

std::optional<EdidInfo> X11DisplaySystem::edid(DisplayId display)
{
    const auto snapshot = d->snapshot();
    const Output* output = snapshot->find(display);
    return output ? output->edid : std::nullopt;
}

std::optional<DisplayRecord> X11DisplaySystem::record(DisplayId display)
{
    const auto snapshot = d->snapshot();
    const Layout& layout = *snapshot;
    const Output* output = layout.find(display);
    if (!output)
        return std::nullopt;
    DisplayRecord record;
    if (const Output* main = layout.mainOutput())
        record.bounds = {double(output->x - main->x), double(output->y - main->y), double(output->width),
                         double(output->height)};
    record.pixelsWide = output->width;
    record.pixelsHigh = output->height;
    const std::optional<EdidInfo>& edidInfo = output->edid;
    if (edidInfo) {
        record.vendorNumber = edidInfo->vendorNumber;
        record.modelNumber = edidInfo->productNumber;
        record.serialNumber = edidInfo->serialNumber;
    }
    record.rotation = clockwiseDegrees(output->rotation);
    // X has no per-screen scale: every output draws one pixel per point.
    const bool named = edidInfo && !edidInfo->monitorName.isEmpty();
    record.screen = Screen{named ? edidInfo->monitorName : output->name, 1.0};
    std::vector<DisplayMode> modes;
    for (RRMode id : output->modes)
        if (const XRRModeInfo* info = layout.modeInfo(id))
            modes.push_back(modeFromInfo(*info));
    record.allModes = std::move(modes);
    if (const XRRModeInfo* info = layout.modeInfo(output->mode))
        record.currentMode = modeFromInfo(*info);
    return record;
}

int X11DisplaySystem::setMode(DisplayId display, const DisplayMode& mode)
{
    const auto snapshot = d->snapshot();
    const Layout& layout = *snapshot;
    const Output* output = layout.find(display);
    if (!output)
        return DisplayError::IllegalArgument;
    const RRMode id = static_cast<RRMode>(mode.modeId);
    if (std::find(output->modes.begin(), output->modes.end(), id) == output->modes.end() || !layout.modeInfo(id))
        return DisplayError::IllegalArgument;
    return d->applyCrtcChanges(layout, {{output->crtc, output->x, output->y, id, output->rotation}});
}

int X11DisplaySystem::setRotation(DisplayId display, int degrees)
{
    // RandR turns counter-clockwise.
    static const std::map<int, Rotation> kRotations = {
        {0, RR_Rotate_0}, {90, RR_Rotate_270}, {180, RR_Rotate_180}, {270, RR_Rotate_90}};
    const auto rotation = kRotations.find(degrees);
    if (rotation == kRotations.end())
        return DisplayError::IllegalArgument;
    const auto snapshot = d->snapshot();
    const Layout& layout = *snapshot;
    const Output* output = layout.find(display);
    if (!output)
        return DisplayError::IllegalArgument;
    // Reflections the output carries stay as they are.
    const Rotation turned = Rotation((output->rotation & ~Rotation(0xf)) | rotation->second);
    if (turned == output->rotation)
        return DisplayError::NoError;
    return d->applyCrtcChanges(layout, {{output->crtc, output->x, output->y, output->mode, turned}});
}

int X11DisplaySystem::Impl::applyCrtcChanges(const Layout& layout, const std::vector<CrtcChange>& changes)
{
    if (changes.empty())
        return DisplayError::NoError;
    // The root window must hold every CRTC once the changes are made.
    int right = 1, bottom = 1;
    for (const auto& output : layout.active) {
        int x = output.x, y = output.y, w = int(output.width), h = int(output.height);
        for (const auto& change : changes) {
            if (change.crtc != output.crtc)
                continue;
            const XRRModeInfo* info = layout.modeInfo(change.mode);
            if (!info)
                return DisplayError::IllegalArgument;
            x = change.x;
            y = change.y;
            w = quarterTurned(change.rotation) ? int(info->height) : int(info->width);
            h = quarterTurned(change.rotation) ? int(info->width) : int(info->height);
        }
        if (x < 0 || y < 0)
            return DisplayError::IllegalArgument;
        right = std::max(right, x + w);
        bottom = std::max(bottom, y + h);
    }
    int minWidth = 0, minHeight = 0, maxWidth = INT_MAX, maxHeight = INT_MAX;
    XRRGetScreenSizeRange(display, root, &minWidth, &minHeight, &maxWidth, &maxHeight);
    if (right > maxWidth || bottom > maxHeight)
        return DisplayError::IllegalArgument;
    right = std::max(right, minWidth);
    bottom = std::max(bottom, minHeight);

    const int screen = DefaultScreen(display);
    const int currentWidth = DisplayWidth(display, screen), currentHeight = DisplayHeight(display, screen);
    // Keep the physical size in step so the dots per inch stay as they were.
    const auto millimetres = [&](int pixels, int currentPixels, int currentMm) {
        if (currentMm > 0 && currentPixels > 0)
            return int(std::lround(double(pixels) * currentMm / currentPixels));
        return int(std::lround(pixels * 25.4 / 96.0));
    };
    const auto setScreenSize = [&](int w, int h) {
        XRRSetScreenSize(display, root, w, h, millimetres(w, currentWidth, DisplayWidthMM(display, screen)),
                         millimetres(h, currentHeight, DisplayHeightMM(display, screen)));
    };

    XErrorTrap trap(display);
    Resources resources(XRRGetScreenResourcesCurrent(display, root));
    if (!resources)
        return DisplayError::Failure;
    changed();
    XGrabServer(display);
    const int grownWidth = std::max(right, currentWidth), grownHeight = std::max(bottom, currentHeight);
    if (grownWidth != currentWidth || grownHeight != currentHeight)
        setScreenSize(grownWidth, grownHeight);
    int status = RRSetConfigSuccess;
    // What each changed CRTC showed before, to put back if a later step fails.
    std::vector<CrtcChange> previous;
    for (const auto& change : changes) {
        const unsigned long firstRequest = NextRequest(display);
        CrtcInfo crtc(XRRGetCrtcInfo(display, resources.get(), change.crtc));
        if (!crtc) {
            status = RRSetConfigFailed;
            break;
        }
        status = XRRSetCrtcConfig(display, resources.get(), change.crtc, CurrentTime, change.x, change.y, change.mode,
                                  change.rotation, crtc->outputs, crtc->noutput);
        if (status == RRSetConfigSuccess && trap.errorBetween(firstRequest, NextRequest(display)) != 0)
            status = RRSetConfigFailed;
        if (status != RRSetConfigSuccess)
            break;
        previous.push_back({change.crtc, crtc->x, crtc->y, crtc->mode, crtc->rotation});
    }
    if (status == RRSetConfigSuccess) {
        if (right != grownWidth || bottom != grownHeight)
            setScreenSize(right, bottom);
    } else {
        for (auto undo = previous.rbegin(); undo != previous.rend(); ++undo) {
            CrtcInfo crtc(XRRGetCrtcInfo(display, resources.get(), undo->crtc));
            if (crtc)
                XRRSetCrtcConfig(display, resources.get(), undo->crtc, CurrentTime, undo->x, undo->y, undo->mode,
                                 undo->rotation, crtc->outputs, crtc->noutput);
        }
        // The screen keeps the size it had.
        if (grownWidth != currentWidth || grownHeight != currentHeight)
            setScreenSize(currentWidth, currentHeight);
    }
    XUngrabServer(display);
    const int error = trap.finish();
    if (notifier)
        scheduleEventCheck();
    if (status != RRSetConfigSuccess || error != 0)
        return DisplayError::Failure;
    return DisplayError::NoError;
}

BeginConfigurationResult X11DisplaySystem::beginConfiguration()
{
    return {DisplayError::NoError,
            std::make_unique<CollectedOriginsConfiguration>(
                [this](const DisplayOrigins& origins) { return applyOrigins(origins); })};
}

int X11DisplaySystem::applyOrigins(const DisplayOrigins& origins)
{
    const auto snapshot = d->snapshot();
    const Layout& layout = *snapshot;
    RROutput main = layout.main;
    std::map<RRCrtc, std::pair<int, int>> positions;
    for (const auto& output : layout.active)
        positions[output.crtc] = {output.x, output.y};
    for (const auto& [id, origin] : origins) {
        const Output* output = layout.find(id);
        if (!output)
            return DisplayError::IllegalArgument;
        if (origin.first == 0 && origin.second == 0 && output->id != main) {
            // The display at the global origin becomes the main display; on X
            // that is the primary output, and nothing moves in the root window.
            main = output->id;
            continue;
        }
        const auto mainPosition = positions[layout.find(main)->crtc];
        positions[output->crtc] = {mainPosition.first + origin.first, mainPosition.second + origin.second};
    }
    // The root window has no negative coordinates, and space left of or above
    // every output would only be a dead strip: the arrangement starts at (0,0).
    int minX = INT_MAX, minY = INT_MAX;
    for (const auto& [crtc, position] : positions) {
        minX = std::min(minX, position.first);
        minY = std::min(minY, position.second);
    }
    std::vector<CrtcChange> changes;
    for (const auto& output : layout.active) {
        auto [x, y] = positions[output.crtc];
        x -= minX;
        y -= minY;
        if (x != output.x || y != output.y)
            changes.push_back({output.crtc, x, y, output.mode, output.rotation});
    }
    if (const int error = d->applyCrtcChanges(layout, changes); error != DisplayError::NoError)
        return error;
    if (main != layout.main) {
        XErrorTrap trap(d->display);
        XRRSetOutputPrimary(d->display, d->root, main);
        d->changed();
        if (trap.finish() != 0)
            return DisplayError::Failure;
        if (d->notifier)
            d->scheduleEventCheck();
    }
    return DisplayError::NoError;
}

int X11DisplaySystem::registerReconfigurationCallback(ReconfigurationCallback callback, ReconfigurationToken* token)
{
    if (!callback || !token)
        return DisplayError::IllegalArgument;
    if (!d->notifier) {
        // Property changes too: an output's EDID is part of the kept layout.
        XRRSelectInput(d->display, d->root,
                       RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask
                           | RROutputPropertyNotifyMask);
        XFlush(d->display);
        const auto snapshot = d->snapshot();
        const Layout& layout = *snapshot;
        d->lastPlacement = placement(layout);
        d->lastMain = static_cast<DisplayId>(layout.main);
        // Lives on the registering thread; change events are read on its loop.
        d->notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(d->display), QSocketNotifier::Read);
        QObject::connect(d->notifier.get(), &QSocketNotifier::activated, d->notifier.get(),
                         [impl = d.get()] { impl->processEvents(); });
    }
    *token = d->callbacks.add(std::move(callback));
    return DisplayError::NoError;
}

void X11DisplaySystem::removeReconfigurationCallback(ReconfigurationToken token)
{
    d->callbacks.remove(token);
    if (d->callbacks.empty() && d->notifier) {
        d->notifier.reset();
        d->kept.reset();
        XRRSelectInput(d->display, d->root, 0);
        XFlush(d->display);
    }
}

void X11DisplaySystem::Impl::scheduleEventCheck()
{
    if (eventCheckQueued || !notifier)
        return;
    eventCheckQueued = true;
    QMetaObject::invokeMethod(
        notifier.get(), [this] { processEvents(); }, Qt::QueuedConnection);
}

void X11DisplaySystem::Impl::processEvents()
{
    eventCheckQueued = false;
    bool changed = false;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        const int type = event.type - eventBase;
        if (type == RRScreenChangeNotify || type == RRNotify) {
            XRRUpdateConfiguration(&event);
            changed = true;
        }
    }
    if (changed)
        announceChanges();
}

void X11DisplaySystem::Impl::announceChanges()
{
    changed();
    const auto snapshot = this->snapshot();
    const Layout& layout = *snapshot;
    const auto now = placement(layout);
    const auto newMain = static_cast<DisplayId>(layout.main);
    const auto changes = placementChanges(lastPlacement, lastMain, now, newMain);
    lastPlacement = now;
    lastMain = newMain;

    callbacks.announce(changes);
}

std::unique_ptr<DisplaySystem> createX11DisplaySystem()
{
    return X11DisplaySystem::open();
}

}  // namespace tavrix::platform
