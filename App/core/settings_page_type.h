#pragma once
// The pages the home screen's content area can show; the order is the index.

namespace tavrix {

enum class SettingsPageType { systemDisplay, display, dualScreen, other };

}  // namespace tavrix
