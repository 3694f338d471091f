#pragma once
// Localisation keys of the system display controller's messages, with their
// English texts.

#include "App/utils/localized_text.h"

namespace tavrix::system_display::texts {

inline constexpr TextKey resolution{"resolution", "Resolution"};
inline constexpr TextKey refreshRate{"refresh_rate", "Refresh Rate"};
inline constexpr TextKey rotation{"rotation", "Rotation"};
inline constexpr TextKey loadFailed{"display_load_failed", "Loading failed"};
// Followed by the error's text.
inline constexpr TextKey loadFailedMessage{"display_load_failed_message", "Could not read the displays: "};
inline constexpr TextKey changeRefused{"display_change_refused", "Display change refused"};
// %1: the setting and the value asked for, "Rotation 90°".
inline constexpr TextKey changeRefusedMessage{"display_change_refused_message", "The system did not apply %1."};
inline constexpr TextKey noDisplaySettings{"display_settings_unavailable", "No display settings found"};
// %1: this program's own display page, by its navigation label.
inline constexpr TextKey noDisplaySettingsMessage{
    "display_settings_unavailable_message",
    "This desktop has no display settings program installed. Arrange the displays on the \"%1\" page."};
inline constexpr TextKey displayPage{"system_display_settings", "Display settings"};

}  // namespace tavrix::system_display::texts
