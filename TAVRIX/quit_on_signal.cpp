#include "TAVRIX/quit_on_signal.h"

#include "App/core/readable_watch.h"

#include <QCoreApplication>

#include <csignal>
#include <utility>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrix::host {

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: wake the loop through the socket.
    [[maybe_unused]] auto n = ::write(g_signalPipe[0], &byte, 1);
}
}  // namespace

void quitOnTerminationSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    // Off the UI loop's poll: it waits on the watch thread and costs the
    // loop's thousand wake-ups a second nothing. Only the first signal quits.
    static bool quitting = false;
    new ReadableWatch(g_signalPipe[1], [] {
        char byte;
        [[maybe_unused]] auto n = ::read(g_signalPipe[1], &byte, 1);
        if (std::exchange(quitting, true))
            return;
        QCoreApplication::quit();
    });
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace tavrix::host
