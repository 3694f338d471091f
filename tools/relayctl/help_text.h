#pragma once
// The man-style text of `relayctl --help`.

namespace tavrix::tools {

inline constexpr const char* kRelayctlHelp =
    "NAME\n"
    "    relayctl - send one call to TAVRIX's input and display plugin\n"
    "\n"
    "SYNOPSIS\n"
    "    relayctl [--platform sim|x11|mutter|kwin] [--listen SECONDS] METHOD [JSON]\n"
    "    relayctl methods\n"
    "    relayctl --help\n"
    "\n"
    "DESCRIPTION\n"
    "    Loads the plugin, sends METHOD on the \"input_relay\" channel with the JSON value as\n"
    "    its argument and prints the reply as one line of JSON on standard output. JSON\n"
    "    numbers keep their kind: 1 is an integer, 1.0 a double. The plugin's own console\n"
    "    lines go to standard error.\n"
    "\n"
    "    methods lists every method with the argument keys and types it requires.\n"
    "\n"
    "OPTIONS\n"
    "    --platform NAME     the platform backend: sim, x11, mutter (GNOME under\n"
    "                        Wayland) or kwin (KDE Plasma under Wayland); by default\n"
    "                        the Wayland compositor that answers, else x11 when an X\n"
    "                        display is reachable, else sim; TAVRIX_PLATFORM chooses too\n"
    "    --listen SECONDS    after the reply, print every display change for SECONDS\n"
    "\n"
    "EXIT STATUS\n"
    "    0  the call succeeded\n"
    "    1  error reply, or a setter (set...) answered false\n"
    "    2  usage error (as with tavrix-osd and displayplacer), the plugin does not implement\n"
    "       the call (unknown method or unusable arguments), or a number in the arguments is\n"
    "       NaN or infinite (refused before anything is sent)\n"
    "\n"
    "EXAMPLES\n"
    "    relayctl getDisplayInfo\n"
    "    relayctl moveMouse '{\"x\": 400.0, \"y\": 300.0}'\n"
    "    relayctl --listen 30 startDisplayMonitoring\n";

}  // namespace tavrix::tools
