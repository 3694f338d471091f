#pragma once
// How the running session ends when something other than the event loop's
// quit ends the program.
//
// The X server going away (a logout, a display manager restart) is noticed by
// whichever thread next talks to it. The program then quits its event loop
// with exit code 1 and ends in its usual order; nothing exits from inside the
// X library.
//
// exit() called from elsewhere (Qt itself exits with 1 when its own connection
// breaks) unwinds no stack: main's session would still run while static
// objects are destroyed under it. While a SessionEndGuard lives, such an exit
// on the UI thread first ends the plugins and their thread and flushes the
// log, then ends the process with exit()'s status without running the
// static destructors still to come (Qt's network globals crashed under
// their own worker threads there). Qt's own warning that its connection broke,
// which comes just before its exit(1), ends the session the same way, so that
// no exit handler registered after the guard's runs first. The controllers are not closed on that
// path: static objects made since the guard (the preferences, say) may be
// gone by then; they live in a registry that is never destroyed, so nothing
// of theirs runs at exit either.

namespace tavrix::host {

class AppSession;

inline constexpr int kXServerGoneExitCode = 1;

// Call once, after QApplication has connected to the display.
void quitWhenXServerGoes();

class SessionEndGuard {
public:
    explicit SessionEndGuard(AppSession& session);
    ~SessionEndGuard();
    SessionEndGuard(const SessionEndGuard&) = delete;
    SessionEndGuard& operator=(const SessionEndGuard&) = delete;
};

}  // namespace tavrix::host
