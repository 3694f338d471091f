#pragma once
// The kernel's copy of a connector's EDID (/sys/class/drm/card0-DP-1/edid):
// the EDID numbers of a monitor whose compositor shows only its names.

#include "input_relay/platform/x11/edid.h"

#include <QString>

#include <optional>

namespace tavrix::platform::compositor {

inline constexpr char kDrmFolder[] = "/sys/class/drm";

// nullopt when no card has that connector or its EDID does not parse.
std::optional<EdidInfo> kernelEdid(const QString& connector,
                                   const QString& drmFolder = QString::fromLatin1(kDrmFolder));

}  // namespace tavrix::platform::compositor
