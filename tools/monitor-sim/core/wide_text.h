#pragma once
// UTF-8 <-> wchar_t (UTF-32 on Linux) for hidapi's wide strings.

#include <string>
#include <string_view>

namespace tavrix::monitorsim {

// Invalid sequences become U+FFFD.
std::wstring wideFromUtf8(std::string_view text);
// Code points outside Unicode become U+FFFD.
std::string utf8FromWide(std::wstring_view text);

}  // namespace tavrix::monitorsim
