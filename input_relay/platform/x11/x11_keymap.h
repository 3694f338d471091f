#pragma once
// macOS virtual key codes and modifier flag masks as X keysyms.

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrix::platform::x11 {

using KeySymbol = unsigned long;  // an X KeySym

// The keysym of a virtual key code; nullopt for keys X has no keysym for
// (fn) or codes outside the table.
std::optional<KeySymbol> keysymForKeyCode(uint16_t keyCode);

// The modifier keys a flag word holds, in press order: Control, Alt
// (Option), Super (Command), Shift. The secondary-function flag has no X
// modifier. `commandAsControl` maps Command to Control, which is what X
// applications zoom with.
std::vector<KeySymbol> modifierKeysyms(uint64_t flags, bool commandAsControl = false);

}  // namespace tavrix::platform::x11
