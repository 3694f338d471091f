#pragma once
// How two screens work together, and how the top screen turns in mirror
// mode. Kept in memory only: nothing stored or sent depends on the order.

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tavrix::dual_screen {
Q_NAMESPACE
QML_NAMED_ELEMENT(DualScreen)

enum class DualScreenMode { mirror, cascade, extend };
Q_ENUM_NS(DualScreenMode)

// `auto` is a C++ keyword; the member is spelled auto_.
enum class ScreenRotation { auto_, rotate180, off };
Q_ENUM_NS(ScreenRotation)

}  // namespace tavrix::dual_screen
