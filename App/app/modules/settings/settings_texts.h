#pragma once
// Localisation keys of the settings screen's messages, with English texts,
// and the fixed Chinese texts of its update messages.

#include "App/utils/localized_text.h"

namespace tavrix::settings::texts {

inline constexpr TextKey checkForUpdates{"check_for_updates", "Check Updates"};
inline constexpr TextKey checkingForUpdates{"checking_for_updates", "Checking..."};
inline constexpr TextKey installUpdate{"install_update", "Install Update"};
inline constexpr TextKey alreadyLatestVersion{"already_latest_version", "Already Latest Version"};
inline constexpr TextKey networkError{"network_error_message",
                                      "Network connection error, please check network and try again"};
inline constexpr TextKey autoStartEnabled{"auto_start_enabled_message", "Auto start enabled"};
inline constexpr TextKey autoStartDisabled{"auto_start_disabled_message", "Auto start disabled"};
inline constexpr TextKey autoStartFailed{"auto_start_failed_message", "Auto start setting failed, please try again"};
inline constexpr TextKey feedbackFailed{"feedback_failed_message", "Unable to open feedback page, please try again"};

inline constexpr const char* connectFirst = "请连接网络后再试";
inline constexpr const char* urlFailure = "网络连接失败，请检查网络连接或稍后重试";
inline constexpr const char* transportSecurity = "ATS 安全策略阻止，请检查网络安全设置";
inline constexpr const char* checkFailedPrefix = "检测更新时发生错误: ";
inline constexpr const char* installFailedPrefix = "安装更新时发生错误: ";
inline constexpr const char* alreadyLatestPrefix = "当前已是最新版本 ";

}  // namespace tavrix::settings::texts
