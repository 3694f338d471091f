#pragma once
// Display changes through the display tool shipped beside the executable
// (`displayplacer`: resolution and rotation, with a check of the result when
// the tool's answer is unclear), plus a few facts read straight from the
// system's display services: the display list and the accessibility trust.
// Every operation logs and turns its failures into false or an empty list.

#include "App/display_tool/display_placer_text.h"
#include "App/display_tool/display_services.h"
#include "App/model/display_info.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tavrix {

class Scheduler;

class FfiApi {
public:
    // executablePath: the running program (the tool is found beside it).
    FfiApi(Scheduler& scheduler, display_tool::DisplayServices& services, QString executablePath);
    // The application's instance: Qt's scheduler, the platform's services,
    // the running executable.
    static FfiApi& instance();

    QCoro::Task<bool> ffiSetDisplayResolution(int64_t displayId, int64_t width, int64_t height, double refreshRate);
    QCoro::Task<bool> setDisplayResolution(int64_t displayId, int64_t width, int64_t height, double refreshRate);
    QCoro::Task<bool> ffiSetDisplayRotation(int64_t displayId, int64_t rotation);
    QCoro::Task<bool> setDisplayRotation(int64_t displayId, int64_t rotation);
    QCoro::Task<std::vector<DisplayInfo>> getDisplayInfo();
    bool checkAccessibilityPermission();

    // The path at which the tool is expected.
    QString displayPlacerPath() const;

private:
    QCoro::Task<bool> checkResolutionScalingSupport(QString toolPath, int64_t displayId, int64_t width, int64_t height);
    QCoro::Task<bool> verifyResolutionSuccess(int64_t displayId, int64_t width, int64_t height);
    QCoro::Task<bool> verifyRotationSuccess(int64_t displayId, int64_t rotation);
    QCoro::Task<bool> setDisplayRotationFallback(int64_t displayId, int64_t rotation);
    // Tool location, listing and the display's block; nullopt after logging why not.
    QCoro::Task<std::optional<display_tool::DisplayPlacerConfig>> readToolConfig(QString toolPath, int64_t displayId);
    std::map<QString, uint32_t> getDisplayEDID(uint32_t displayId);

    Scheduler& m_scheduler;
    display_tool::DisplayServices& m_services;
    QString m_executablePath;
};

}  // namespace tavrix
