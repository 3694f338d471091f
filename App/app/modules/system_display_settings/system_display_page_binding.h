#pragma once
// Connects the system display page to its controller: every notification of
// the controller becomes a fresh snapshot for the page, and what the user
// picks on the page becomes the controller's change. The connections end
// with whichever side goes first.

namespace tavrix {

class SystemDisplayController;
class SystemDisplayViewModel;

void bindSystemDisplayPage(SystemDisplayViewModel& page, SystemDisplayController& controller);

}  // namespace tavrix
