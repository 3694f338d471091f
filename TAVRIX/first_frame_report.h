#pragma once
// Start-up measurement: with TAVRIX_REPORT_FIRST_FRAME set, the view prints
// one line, "first frame at <seconds> s (monotonic)", when the first frame
// that shows its QML root has been swapped to the screen, and then one line
// per frame swapped after it, "frame at <seconds> s, pending <n>": n is the
// number of loaders and images of the scene still loading when that frame
// was synchronised (0: every page and icon asked for so far is in it).
// Off by default.

class QQuickView;

namespace tavrix::host {

inline constexpr const char* kReportFirstFrameVariable = "TAVRIX_REPORT_FIRST_FRAME";

// Call before the view is shown; does nothing unless the variable is set.
void reportFirstFrameWhenAsked(QQuickView& view);

}  // namespace tavrix::host
