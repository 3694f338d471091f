#pragma once
// What the host hands the application logic when it starts it: the window it
// draws into, the component of its root and the messenger of the UI side of
// the channels.

#include "engine/binary_messenger.h"

class QQmlComponent;
class QQuickView;

namespace tavrix {

struct AppHost {
    QQuickView* window = nullptr;
    QQmlComponent* root = nullptr;  // the interface's root, loading on the QML loader thread
    engine::BinaryMessenger* messenger = nullptr;
};

}  // namespace tavrix
