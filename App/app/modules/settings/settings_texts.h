#pragma once
// Localisation keys of the settings screen's messages, with English texts.

#include "App/utils/localized_text.h"

namespace tavrix::settings::texts {

inline constexpr TextKey checkForUpdates{"check_for_updates", "Check Updates"};
inline constexpr TextKey checkingForUpdates{"checking_for_updates", "Checking..."};
inline constexpr TextKey installUpdate{"install_update", "Install Update"};
inline constexpr TextKey alreadyLatestVersion{"already_latest_version", "Already Latest Version"};
inline constexpr TextKey checkFailed{"update_check_failed", "Could not check for updates"};
inline constexpr TextKey downloadFailed{"update_download_failed", "Update download failed"};
inline constexpr TextKey networkError{"network_error_message",
                                      "Network connection error, please check network and try again"};
inline constexpr TextKey autoStartEnabled{"auto_start_enabled_message", "Auto start enabled"};
inline constexpr TextKey autoStartDisabled{"auto_start_disabled_message", "Auto start disabled"};
inline constexpr TextKey autoStartFailed{"auto_start_failed_message", "Auto start setting failed, please try again"};
inline constexpr TextKey feedbackFailed{"feedback_failed_message", "Unable to open feedback page, please try again"};

inline constexpr TextKey connectFirst{"connect_network_first", "Please connect to a network and try again"};
inline constexpr TextKey urlFailure{"network_connection_failed",
                                    "Network connection failed, please check the connection or try again later"};
inline constexpr TextKey transportSecurity{
    "transport_security_blocked", "Blocked by the network security policy, please check the network security settings"};
// Followed by the error's text.
inline constexpr TextKey checkFailedPrefix{"update_check_error", "Error while checking for updates: "};
inline constexpr TextKey installFailedPrefix{"update_install_error", "Error while installing the update: "};
// Followed by the version.
inline constexpr TextKey alreadyLatestPrefix{"already_latest_message", "Already the latest version "};

}  // namespace tavrix::settings::texts
