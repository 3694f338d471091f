#include "input_relay/platform/x11/x11_color_system.h"

#include "input_relay/platform/display_backends.h"
#include "input_relay/platform/named_color_spaces.h"
#include "input_relay/platform/x11/x11_display_system.h"
#include "input_relay/platform/x11/x11_error_trap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace tavrix::platform {
namespace {

// The profile header names its data colour space at bytes 16..19.
constexpr int kDataColorSpaceOffset = 16;
// Profiles are small; a property claiming more is not read past this.
constexpr long kMaxProfileLongs = 16 * 1024 * 1024 / 4;

}  // namespace

struct X11ColorSystem::Impl {
    DisplaySystem& displays;
    Display* connection = nullptr;
    bool ownsConnection = false;

    explicit Impl(DisplaySystem& d) : displays(d) { }
    ~Impl()
    {
        if (ownsConnection && connection)
            XCloseDisplay(connection);
    }

    // The profile the desktop set for the n-th screen: "_ICC_PROFILE" on the
    // root for the first, "_ICC_PROFILE_n" for the others.
    QByteArray screenProfile(size_t index)
    {
        if (!connection)
            return {};
        const QByteArray name =
            index == 0 ? QByteArray("_ICC_PROFILE") : "_ICC_PROFILE_" + QByteArray::number(qulonglong(index));
        const Atom atom = XInternAtom(connection, name.constData(), True);
        if (atom == None)
            return {};
        XErrorTrap trap(connection);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        const int status = XGetWindowProperty(connection, DefaultRootWindow(connection), atom, 0, kMaxProfileLongs,
                                              False, AnyPropertyType, &type, &format, &count, &remaining, &data);
        QByteArray profile;
        if (status == Success && data && format == 8)
            profile = QByteArray(reinterpret_cast<const char*>(data), int(count));
        if (data)
            XFree(data);
        if (trap.finish() != 0)
            return {};
        return profile;
    }
};

X11ColorSystem::X11ColorSystem(DisplaySystem& displays) : d(std::make_unique<Impl>(displays))
{
    if (auto* x11 = dynamic_cast<X11DisplaySystem*>(&displays)) {
        d->connection = x11->connection();
    } else {
        d->connection = openXConnection();
        d->ownsConnection = true;
    }
}

X11ColorSystem::~X11ColorSystem() = default;

std::optional<ColorSpace> X11ColorSystem::createColorSpace(const QString& systemName)
{
    return namedColorSpace(systemName);
}

ColorSpace X11ColorSystem::fromIccProfile(const QByteArray& icc)
{
    ColorSpace space;
    space.iccData = icc;
    const QByteArray kind = icc.mid(kDataColorSpaceOffset, 4);
    if (kind == "GRAY") {
        space.model = ColorModel::Monochrome;
        space.numberOfComponents = 1;
    } else if (kind == "CMYK") {
        space.model = ColorModel::CMYK;
        space.numberOfComponents = 4;
    } else if (kind == "Lab ") {
        space.model = ColorModel::Lab;
        space.numberOfComponents = 3;
    }
    return space;
}

std::optional<ColorSpace> X11ColorSystem::displayColorSpace(DisplayId display)
{
    const auto snapshot = d->displays.holdSnapshot();
    const auto active = d->displays.activeDisplays(32);
    if (!active || std::find(active->begin(), active->end(), display) == active->end())
        return std::nullopt;
    // Screens are numbered as Xinerama numbers them: the main display first,
    // then the others in the server's order.
    const DisplayId main = d->displays.mainDisplay();
    size_t index = 0;
    if (display != main) {
        index = 1;
        for (const DisplayId other : *active) {
            if (other == display)
                break;
            if (other != main)
                ++index;
        }
    }
    const QByteArray profile = d->screenProfile(index);
    if (!profile.isEmpty())
        return fromIccProfile(profile);
    return namedColorSpace(QStringLiteral("kCGColorSpaceSRGB"));
}

std::unique_ptr<ColorSystem> createX11ColorSystem(DisplaySystem& displays)
{
    return std::make_unique<X11ColorSystem>(displays);
}

}  // namespace tavrix::platform
