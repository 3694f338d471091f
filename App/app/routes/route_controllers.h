#pragma once
// The controllers that routes bring up, and their one tie to the shell: a
// controller's toast requests become ToastHub toasts (error or success), its
// navigation goes through the AppRouter. Pages only bind to the controller
// through their view models (SettingsViewModel, FeedBackViewModel) and call it.
//
// "/home" runs the given home bring-up, whose HomeController registers the
// settings controller (bound to the home route, which is never left, so the
// tray's close handling always finds it); "/feedback" registers a
// FeedBackController bound to that route, removed when the route is left.

#include <functional>

namespace tavrix {

class AppRouter;
class ControllerRegistry;
class FeedBackController;
class SettingsController;
class ToastHub;

namespace RouteControllers {

inline constexpr const char* kHomeRoute = "/home";
inline constexpr const char* kSettingsRoute = "/settings";
inline constexpr const char* kFeedbackRoute = "/feedback";

void install(AppRouter& router, ControllerRegistry& registry, ToastHub& toasts, std::function<void()> homeBringUp);

// Idempotent: connecting the same controller again replaces the old ties.
// The settings controller's toasts are shown only while its screen is on
// the route stack (a late answer after the user left is only logged).
void connectToShell(SettingsController& settings, AppRouter& router, ToastHub& toasts);
void connectToShell(FeedBackController& feedback, AppRouter& router, ToastHub& toasts);

}  // namespace RouteControllers
}  // namespace tavrix
