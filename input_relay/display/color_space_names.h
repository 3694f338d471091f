#pragma once
// The colour spaces the plugin offers and the rules that name, classify and
// describe colour spaces by their system names.

#include <QString>

#include <array>

namespace tavrix::input_relay {

struct OfferedColorSpace {
    const char* name;
    const char* description;
    const char* systemName;  // the system colour space created for it
};

// In the order "getAvailableColorSpaces" lists them.
extern const std::array<OfferedColorSpace, 7> kOfferedColorSpaces;

QString normalizeColorSpaceName(const QString& name);
// The system name a requested colour-space name stands for: the normalised
// name's space, else the requested text itself.
QString systemNameForRequest(const QString& requestedName);
QString colorModelName(int model);
bool colorSpaceSupportsWideGamut(const QString& systemName);
bool isSystemColorProfile(const QString& systemName);
// Description by system name; the name itself when no known key is in it.
QString profileDescription(const QString& systemName);
QString profileType(const QString& systemName);

}  // namespace tavrix::input_relay
