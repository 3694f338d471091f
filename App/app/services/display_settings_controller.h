#pragma once
// The monitor's OSD settings as the screens show them: a cached copy in the
// preferences store, every user change pushed to the monitor, and a re-read
// of all settings from the monitor at start-up and after mode changes.
// When the monitor goes away the OSD interface is closed; it is reopened and
// the settings re-read when the monitor is back (the touch service found it,
// or a check every 3 seconds while it is away). The reports it sends are the
// OsdCommands it owns; the answers, the fields and the cache are its own.

#include "App/app/services/osd_commands.h"
#include "App/core/controller.h"
#include "App/core/scheduler.h"
#include "App/osd/display_settings_types.h"

#include <QCoro/QCoroTask>
#include <QVariant>

#include <span>

namespace tavrix {

class DisplaySettingsController : public Controller {
    Q_OBJECT
    Q_PROPERTY(int brightness READ brightness NOTIFY notify)
    Q_PROPERTY(int contrast READ contrast NOTIFY notify)
    Q_PROPERTY(int sharpness READ sharpness NOTIFY notify)
    Q_PROPERTY(int blueLightFilter READ blueLightFilter NOTIFY notify)
    Q_PROPERTY(tavrix::display::ColorMode colorMode READ colorMode NOTIFY notify)
    Q_PROPERTY(double redLevel READ redLevel NOTIFY notify)
    Q_PROPERTY(double greenLevel READ greenLevel NOTIFY notify)
    Q_PROPERTY(double blueLevel READ blueLevel NOTIFY notify)
    Q_PROPERTY(tavrix::display::SceneMode sceneMode READ sceneMode NOTIFY notify)
    Q_PROPERTY(tavrix::display::AspectRatioType aspectRatio READ aspectRatio NOTIFY notify)
    Q_PROPERTY(tavrix::display::HDRMode hdrMode READ hdrMode NOTIFY notify)
    Q_PROPERTY(tavrix::display::GravitySensor gravitySensor READ gravitySensor NOTIFY notify)
    Q_PROPERTY(tavrix::display::DCRMode dcrMode READ dcrMode NOTIFY notify)
    Q_PROPERTY(int volume READ volume NOTIFY notify)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY notify)
    Q_PROPERTY(int languageCode READ languageCode NOTIFY notify)
    Q_PROPERTY(bool isDisplayAdjustmentEnabled READ isDisplayAdjustmentEnabled NOTIFY notify)

public:
    using SceneMode = display::SceneMode;
    using ColorMode = display::ColorMode;
    using AspectRatioType = display::AspectRatioType;
    using HDRMode = display::HDRMode;
    using DCRMode = display::DCRMode;
    using GravitySensor = display::GravitySensor;

    explicit DisplaySettingsController(Scheduler& scheduler = Scheduler::instance(), QObject* parent = nullptr);
    ~DisplaySettingsController() override;

    // ---- state ----
    int brightness() const { return m_brightness; }
    int contrast() const { return m_contrast; }
    int sharpness() const { return m_sharpness; }
    int blueLightFilter() const { return m_blueLightFilter; }
    ColorMode colorMode() const { return m_colorMode; }
    double redLevel() const { return m_redLevel; }
    double greenLevel() const { return m_greenLevel; }
    double blueLevel() const { return m_blueLevel; }
    SceneMode sceneMode() const { return m_sceneMode; }
    AspectRatioType aspectRatio() const { return m_aspectRatio; }
    HDRMode hdrMode() const { return m_hdrMode; }
    GravitySensor gravitySensor() const { return m_gravitySensor; }
    DCRMode dcrMode() const { return m_dcrMode; }
    int volume() const { return m_volume; }
    bool isMuted() const { return m_isMuted; }
    int languageCode() const { return m_languageCode; }
    bool isDisplayAdjustmentEnabled() const;
    bool isOsdInitialized() const { return m_osd.isInitialized(); }

    // ---- life ----
    void onInit() override;
    void onClose() override;
    QCoro::Task<bool> initialize();
    // Finds, opens and listens to the OSD interface (the device part of
    // initialize); true when it opened.
    bool connectOsdDevice();
    // The monitor may be back: reopens a lost OSD interface and re-reads the
    // settings from the monitor. Does nothing while the interface is open or
    // before it was ever lost.
    Q_INVOKABLE void reconnectOsd();
    bool isOsdLost() const { return m_osdLost; }
    static constexpr int64_t kReconnectCheckMs = 3000;

    // ---- user changes ----
    Q_INVOKABLE void updateBrightness(int value);
    Q_INVOKABLE void updateContrast(int value);
    Q_INVOKABLE void updateSharpness(int value);
    Q_INVOKABLE void updateBlueLightFilter(int value);
    Q_INVOKABLE void updateRedLevel(double value);
    Q_INVOKABLE void updateGreenLevel(double value);
    Q_INVOKABLE void updateBlueLevel(double value);
    Q_INVOKABLE void updateDCR(tavrix::display::DCRMode mode);
    Q_INVOKABLE void updateHDRMode(tavrix::display::HDRMode mode);
    Q_INVOKABLE void updateAspectRatio(tavrix::display::AspectRatioType ratio);
    Q_INVOKABLE void updateVolume(int value);
    Q_INVOKABLE void updateMute(bool muted);
    QCoro::Task<void> updateSceneMode(SceneMode mode);
    QCoro::Task<void> updateColorMode(ColorMode mode);

    // ---- monitor round trips ----
    QCoro::Task<void> refreshAllSettings();
    QCoro::Task<void> syncAllSettingsFromDevice();
    QCoro::Task<void> queryAllOSDSettings();
    // Writes the query for one setting when a record is held.
    std::optional<HidWriteResult> queryOSDSetting(osd::Code code);
    bool checkAvailability() const;

    // The reset report's write; none when no OSD interface is held.
    std::optional<HidWriteResult> resetOSDMenu();
    // Sends a setting to the monitor without changing the field (the
    // command-line tool); false when the code has no set operation.
    bool setDeviceSetting(osd::Code code, const QVariant& uiValue) { return m_osd.set(code, uiValue); }

    // Applies one input report from the monitor.
    void parseOSDResponse(std::span<const uint8_t> report);

    // One user change: the field, the set report, the cache entry (and, for
    // applyChange, the update notification).
    template <typename T>
    void storeChange(T& field, T value, void (OsdCommands::*sendToDevice)(T), const char* cacheKey);
    template <typename T>
    void applyChange(T& field, T value, void (OsdCommands::*sendToDevice)(T), const char* cacheKey);

    // ---- cache ----
    QCoro::Task<void> loadAllSettingsFromCache();
    QCoro::Task<void> saveAllSettingsToCache();
    // Integers and enumerations (as their index) go to integer entries,
    // booleans to boolean entries, reals to text entries.
    QCoro::Task<void> saveSettingToCache(QString key, QVariant value);

signals:
    // Every report that passed the length check, after it was applied.
    void osdResponseReceived(int code);

private:
    QCoro::Task<void> initializeReportingFailure();
    void onOsdLost();
    void applyResponse(osd::Code code, int value);
    template <typename E>
    E mapDeviceToEnum(int value, const char* operation);
    // The sixteen cache entries in their fixed order, with current values.
    QList<std::pair<const char*, QVariant>> cacheEntries() const;
    QCoro::Task<bool> writeCacheEntry(QString key, QVariant value);

    Scheduler& m_scheduler;
    OsdCommands m_osd;
    bool m_osdLost = false;
    Timer m_reconnectTimer;

    int m_brightness = 50;
    int m_contrast = 50;
    int m_sharpness = 2;
    int m_blueLightFilter = 2;
    ColorMode m_colorMode = ColorMode::custom;
    double m_redLevel = 50.0;
    double m_greenLevel = 50.0;
    double m_blueLevel = 50.0;
    SceneMode m_sceneMode = SceneMode::standard;
    AspectRatioType m_aspectRatio = AspectRatioType::widescreen;
    HDRMode m_hdrMode = HDRMode::auto_;
    GravitySensor m_gravitySensor = GravitySensor::on;
    DCRMode m_dcrMode = DCRMode::off;
    int m_volume = 50;
    bool m_isMuted = false;
    int m_languageCode = 0;
};

}  // namespace tavrix
