#pragma once
// Whether an X display can be opened (DISPLAY set and the server answering).

namespace tavrix::platform {

bool x11DisplayReachable();

}  // namespace tavrix::platform
