#include "device_description.h"

namespace tavrix::monitorsim {

namespace {

DeviceDescription makeDescription(std::string path, std::uint16_t usagePage, std::uint16_t usage,
                                  std::int32_t interfaceNumber)
{
    DeviceDescription d;
    d.path = std::move(path);
    d.vendorId = kVendorId;
    d.productId = kProductId;
    d.serialNumber = "SIM-0001";
    d.releaseNumber = 0x0100;
    d.manufacturer = "monitor-sim";
    d.product = "Simulated Touch Monitor";
    d.usagePage = usagePage;
    d.usage = usage;
    d.interfaceNumber = interfaceNumber;
    return d;
}

}  // namespace

const DeviceDescription& describe(Interface which)
{
    static const DeviceDescription touch = makeDescription("sim:touch", 0x0D, 0x04, 0);
    static const DeviceDescription osd = makeDescription("sim:osd", 0xFF00, 0x01, 1);
    return which == Interface::Touch ? touch : osd;
}

const std::array<Interface, 2>& enumerationOrder()
{
    static const std::array<Interface, 2> order{Interface::Osd, Interface::Touch};
    return order;
}

void writeDescription(FrameWriter& w, const DeviceDescription& d)
{
    w.str(d.path)
        .u16(d.vendorId)
        .u16(d.productId)
        .str(d.serialNumber)
        .u16(d.releaseNumber)
        .str(d.manufacturer)
        .str(d.product)
        .u16(d.usagePage)
        .u16(d.usage)
        .u32(static_cast<std::uint32_t>(d.interfaceNumber));
}

std::optional<DeviceDescription> readDescription(FrameReader& r)
{
    DeviceDescription d;
    auto path = r.str();
    auto vid = r.u16();
    auto pid = r.u16();
    auto serial = r.str();
    auto release = r.u16();
    auto manufacturer = r.str();
    auto product = r.str();
    auto usagePage = r.u16();
    auto usage = r.u16();
    auto interfaceNumber = r.u32();
    if (!r.ok())
        return std::nullopt;
    d.path = std::move(*path);
    d.vendorId = *vid;
    d.productId = *pid;
    d.serialNumber = std::move(*serial);
    d.releaseNumber = *release;
    d.manufacturer = std::move(*manufacturer);
    d.product = std::move(*product);
    d.usagePage = *usagePage;
    d.usage = *usage;
    d.interfaceNumber = static_cast<std::int32_t>(*interfaceNumber);
    return d;
}

}  // namespace tavrix::monitorsim
