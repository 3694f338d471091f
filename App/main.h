#pragma once
// The entry of the application logic: brings up the shared services in their
// fixed order, then shows the root of the interface.

#include "App/app_host.h"

#include <QCoro/QCoroTask>

namespace tavrix {

class AppEntry {
public:
    // Runs once per process on the UI thread, after the host created the window.
    static QCoro::Task<void> main(AppHost host);

private:
    static QCoro::Task<void> initAppServices(AppHost host);
    static QCoro::Task<void> initAutoUpdater();
    static void runApp(const AppHost& host);
};

}  // namespace tavrix
