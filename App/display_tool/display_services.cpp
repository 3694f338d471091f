#include "App/display_tool/display_services.h"

#include "App/core/console.h"

#include <QCoreApplication>
#include <QLibrary>

#include <map>
#include <memory>
#include <string>

namespace tavrix::display_tool {

struct DisplayServices::Library {
    QLibrary library;
    bool opened = false;
    std::map<std::string, void*> functions;  // null: looked up, not found
};

DisplayServices::DisplayServices(QString displayLibrary, QString trustLibrary)
    : m_displayPath(std::move(displayLibrary)), m_trustPath(std::move(trustLibrary))
{
}

QString DisplayServices::defaultDisplayLibrary()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("/System/Library/Frameworks/CoreGraphics.framework/CoreGraphics");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libtavrix_display_services.so");
#endif
}

QString DisplayServices::defaultTrustLibrary()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("/System/Library/Frameworks/ApplicationServices.framework/ApplicationServices");
#else
    return defaultDisplayLibrary();
#endif
}

DisplayServices& DisplayServices::instance()
{
    static DisplayServices services(defaultDisplayLibrary(), defaultTrustLibrary());
    return services;
}

void* DisplayServices::function(bool trust, const char* name)
{
    std::shared_ptr<Library>& slot = trust ? m_trust : m_display;
    const QString& path = trust ? m_trustPath : m_displayPath;
    if (!slot) {
        // One library file serving both roles is opened once.
        if (trust && m_display && path == m_displayPath) {
            slot = m_display;
        } else if (!trust && m_trust && path == m_trustPath) {
            slot = m_trust;
        } else {
            slot = std::make_shared<Library>();
            slot->library.setFileName(path);
            slot->opened = slot->library.load();
            if (!slot->opened)
                Console::print(QStringLiteral("❌ 无法加载系统库 ") + path + QStringLiteral(": ")
                               + slot->library.errorString());
        }
    }
    const auto known = slot->functions.find(name);
    if (known != slot->functions.end())
        return known->second;
    void* address = nullptr;
    if (slot->opened) {
        address = reinterpret_cast<void*>(slot->library.resolve(name));
        if (!address)
            Console::print(QStringLiteral("❌ 系统函数不可用: ") + QLatin1String(name) + QStringLiteral(" (") + path
                           + QStringLiteral(")"));
    }
    slot->functions.emplace(name, address);
    return address;
}

namespace {

template <typename Signature>
Signature* as(void* address)
{
    return reinterpret_cast<Signature*>(address);
}

}  // namespace

std::optional<uint32_t> DisplayServices::mainDisplayId()
{
    auto* f = as<uint32_t()>(function(false, "CGMainDisplayID"));
    return f ? std::optional<uint32_t>(f()) : std::nullopt;
}

std::optional<CGRect> DisplayServices::displayBounds(uint32_t display)
{
    auto* f = as<CGRect(uint32_t)>(function(false, "CGDisplayBounds"));
    return f ? std::optional<CGRect>(f(display)) : std::nullopt;
}

std::optional<uint32_t> DisplayServices::pixelsWide(uint32_t display)
{
    auto* f = as<uint32_t(uint32_t)>(function(false, "CGDisplayPixelsWide"));
    return f ? std::optional<uint32_t>(f(display)) : std::nullopt;
}

std::optional<uint32_t> DisplayServices::pixelsHigh(uint32_t display)
{
    auto* f = as<uint32_t(uint32_t)>(function(false, "CGDisplayPixelsHigh"));
    return f ? std::optional<uint32_t>(f(display)) : std::nullopt;
}

std::optional<uint32_t> DisplayServices::vendorNumber(uint32_t display)
{
    auto* f = as<uint32_t(uint32_t)>(function(false, "CGDisplayVendorNumber"));
    return f ? std::optional<uint32_t>(f(display)) : std::nullopt;
}

std::optional<uint32_t> DisplayServices::modelNumber(uint32_t display)
{
    auto* f = as<uint32_t(uint32_t)>(function(false, "CGDisplayModelNumber"));
    return f ? std::optional<uint32_t>(f(display)) : std::nullopt;
}

std::optional<uint32_t> DisplayServices::serialNumber(uint32_t display)
{
    auto* f = as<uint32_t(uint32_t)>(function(false, "CGDisplaySerialNumber"));
    return f ? std::optional<uint32_t>(f(display)) : std::nullopt;
}

std::optional<DisplayServices::DisplayList> DisplayServices::activeDisplayList(uint32_t capacity)
{
    auto* f = as<int32_t(uint32_t, uint32_t*, uint32_t*)>(function(false, "CGGetActiveDisplayList"));
    if (!f)
        return std::nullopt;
    // The id array and the count are released when this returns.
    auto ids = std::make_unique<uint32_t[]>(capacity);
    auto count = std::make_unique<uint32_t>(0);
    DisplayList list;
    list.error = f(capacity, ids.get(), count.get());
    if (list.error == 0)
        list.ids.assign(ids.get(), ids.get() + std::min(*count, capacity));
    return list;
}

std::optional<bool> DisplayServices::isProcessTrusted()
{
    auto* f = as<uint8_t()>(function(true, "AXIsProcessTrusted"));
    return f ? std::optional<bool>(f() != 0) : std::nullopt;
}

}  // namespace tavrix::display_tool
