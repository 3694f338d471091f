#pragma once
// What the host hands the application logic when it starts it: the window it
// draws into and the messenger of the UI side of the channels.

#include "engine/binary_messenger.h"

class QQuickView;

namespace tavrix {

struct AppHost {
    QQuickView* window = nullptr;
    engine::BinaryMessenger* messenger = nullptr;
};

}  // namespace tavrix
