#pragma once
// Start-up measurement: with TAVRIX_REPORT_FIRST_FRAME set, the view prints
// one line, "first frame at <seconds> s (monotonic)", when the first frame
// that shows its QML root has been swapped to the screen. Off by default.

class QQuickView;

namespace tavrix::host {

inline constexpr const char* kReportFirstFrameVariable = "TAVRIX_REPORT_FIRST_FRAME";

// Call before the view is shown; does nothing unless the variable is set.
void reportFirstFrameWhenAsked(QQuickView& view);

}  // namespace tavrix::host
