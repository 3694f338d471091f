#pragma once
// Typed access to the persistent preferences store. Every call reads or
// writes one key; writes reach the disk atomically.

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <optional>

namespace tavrix {

class Sp {
public:
    static QCoro::Task<std::optional<int64_t>> getInt(QString key);
    static QCoro::Task<std::optional<bool>> getBool(QString key);
    static QCoro::Task<std::optional<QString>> getString(QString key);
    static QCoro::Task<bool> setInt(QString key, int64_t value);
    static QCoro::Task<bool> setBool(QString key, bool value);
    static QCoro::Task<bool> setString(QString key, QString value);

    // Where the store lives; tests point it at a temporary file.
    static void setStoreFile(const QString& path);
    static QString storeFile();
};

// Every key the application stores.
namespace PrefKeys {
inline constexpr const char* exitAction = "exit_action";
inline constexpr const char* isFirstLaunch = "is_first_launch";
inline constexpr const char* lastUpdateCheckTime = "last_update_check_time";
inline constexpr const char* localLang = "localLang";
inline constexpr const char* serverTimeDiffer = "serverTimeDiffer";
inline constexpr const char* cachedSelectedDisplayId = "cached_selected_display_id";
inline constexpr const char* displayBrightness = "display_brightness";
inline constexpr const char* displayContrast = "display_contrast";
inline constexpr const char* displaySharpness = "display_sharpness";
inline constexpr const char* displayBlueLightFilter = "display_blue_light_filter";
inline constexpr const char* displayColorMode = "display_color_mode";
inline constexpr const char* displayRedLevel = "display_red_level";
inline constexpr const char* displayGreenLevel = "display_green_level";
inline constexpr const char* displayBlueLevel = "display_blue_level";
inline constexpr const char* displaySceneMode = "display_scene_mode";
inline constexpr const char* displayAspectRatio = "display_aspect_ratio";
inline constexpr const char* displayHdrMode = "display_hdr_mode";
inline constexpr const char* displayGravitySensor = "display_gravity_sensor";
inline constexpr const char* displayDcrMode = "display_dcr_mode";
inline constexpr const char* displayVolume = "display_volume";
inline constexpr const char* displayIsMuted = "display_is_muted";
inline constexpr const char* displayLanguageCode = "display_language_code";
}  // namespace PrefKeys

}  // namespace tavrix
