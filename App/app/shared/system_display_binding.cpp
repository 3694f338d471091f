#include "App/app/shared/system_display_binding.h"

#include "App/app/services/system_display_controller.h"
#include "App/app/shared/monitor_display_picker.h"

#include <QPointer>

namespace tavrix {

SystemDisplayState snapshotOf(const SystemDisplayController& controller)
{
    SystemDisplayState state;
    state.isLoading = controller.isLoading();
    state.displays = controller.displays();
    state.selectedDisplay = controller.selectedDisplay();
    state.isLoadingResolutions = controller.isLoadingResolutions();
    for (const auto& entry : controller.resolutions())
        state.resolutions.push_back({entry.name, entry.width, entry.height});
    state.currentResolutionIndex = controller.currentResolutionIndex();
    state.isLoadingRefreshRates = controller.isLoadingRefreshRates();
    state.refreshRates = controller.refreshRates();
    state.currentRefreshRate = controller.currentRefreshRate();
    state.currentRotation = controller.currentRotation();
    state.isLoadingColorProfile = controller.isLoadingColorProfile();
    state.isLoadingColorSpaces = controller.isLoadingColorSpaces();
    state.currentColorProfile = controller.currentColorProfile();
    state.availableColorSpaces = controller.availableColorSpaces();
    return state;
}

void bindMonitorPicker(MonitorDisplayPicker& picker, SystemDisplayController* controller)
{
    if (!controller) {
        picker.setDisplays(std::nullopt, std::nullopt);
        return;
    }
    QPointer<SystemDisplayController> source(controller);
    auto update = [&picker, source] {
        if (source)
            picker.setDisplays(source->displays(), source->selectedDisplay());
    };
    QObject::connect(controller, &Controller::notify, &picker, update);
    update();
    QObject::connect(&picker, &MonitorDisplayPicker::displayChosen, controller,
                     &SystemDisplayController::selectDisplay);
}

}  // namespace tavrix
