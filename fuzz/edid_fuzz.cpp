// libFuzzer target for the EDID base block: any bytes parse or fail with a
// message, and what parses depends on the first 128 bytes only.

#include "fuzz/fuzz_check.h"
#include "input_relay/platform/x11/edid.h"

using namespace tavrix::platform;
using tavrix::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray edid(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    const auto info = parseEdid(edid, &error);
    require(info.has_value() == error.isEmpty(), "a failure says why, a success does not");
    if (!info)
        return 0;

    require(info->manufacturer.size() == 3, "the manufacturer is three letters");
    require(info->monitorName.size() <= 13, "the monitor name fits its descriptor");
    require(info->vendorNumber <= 0xFFFF && info->productNumber <= 0xFFFF, "vendor and product are 16-bit numbers");
    const auto base = parseEdid(edid.left(128));
    require(base && base->vendorNumber == info->vendorNumber && base->productNumber == info->productNumber
                && base->serialNumber == info->serialNumber && base->monitorName == info->monitorName,
            "extension blocks do not change the identity");
    return 0;
}
