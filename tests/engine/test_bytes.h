#pragma once
// Byte buffers written and compared as hex text ("03 05 00 00 00"), so a
// failing expectation shows the bytes that differ.

#include "engine/standard_codec.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace tavrix::test {

inline std::string hex(const engine::ByteBuffer& bytes)
{
    std::string out;
    char part[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(part, sizeof part, i == 0 ? "%02x" : " %02x", bytes[i]);
        out += part;
    }
    return out;
}

inline engine::ByteBuffer bytesFromHex(const std::string& text)
{
    engine::ByteBuffer out;
    std::istringstream in(text);
    std::string part;
    while (in >> part)
        out.push_back(static_cast<uint8_t>(std::stoul(part, nullptr, 16)));
    return out;
}

}  // namespace tavrix::test
