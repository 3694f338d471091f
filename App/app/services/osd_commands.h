#pragma once
// The monitor's OSD commands as the display settings controller sends them,
// over the OSD interface it holds: one set operation per setting (the UI
// value in, the device value on the wire), the reset, and the query for one
// setting. Each command is logged with its report.

#include "App/osd/display_settings_types.h"
#include "App/osd/osd_channel.h"
#include "App/osd/osd_protocol.h"

#include <QVariant>

#include <optional>

namespace tavrix {

class OsdCommands {
public:
    explicit OsdCommands(Scheduler& scheduler) : m_channel(scheduler) { }

    // ---- the interface ----
    bool connect(OsdChannel::ReportHandler onReport, OsdChannel::LostHandler onLost)
    {
        return m_channel.connect(std::move(onReport), std::move(onLost));
    }
    void close() { m_channel.close(); }
    bool isInitialized() const { return m_channel.isInitialized(); }
    bool hasDevice() const { return m_channel.hasDevice(); }

    // ---- set operations ----
    void setBrightness(int value);
    void setContrast(int value);
    void setSharpness(int value);
    void setBlueLightFilter(int value);
    void setColorMode(display::ColorMode mode);
    void setRedLevel(double value);
    void setGreenLevel(double value);
    void setBlueLevel(double value);
    void setSceneMode(display::SceneMode mode);
    void setDCR(display::DCRMode mode);
    void setHDRMode(display::HDRMode mode);
    void setAspectRatio(display::AspectRatioType ratio);
    void setVolume(int value);
    void setMute(bool muted);
    // The reset report's write; none when no OSD interface is held.
    std::optional<HidWriteResult> reset();
    // The set operation of a setting by code, the UI value as a variant of the
    // field's type; false when the code has no set operation.
    bool set(osd::Code code, const QVariant& uiValue);

    // Writes the query for one setting when a record is held.
    std::optional<HidWriteResult> query(osd::Code code);

private:
    std::optional<HidWriteResult> sendSet(osd::Code code, const QString& uiText, int deviceValue);

    OsdChannel m_channel;
};

}  // namespace tavrix
