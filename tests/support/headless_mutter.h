#pragma once
// GNOME's compositor with no screen: `mutter --headless --wayland --no-x11`
// with one virtual monitor per size asked for (connectors Meta-0, Meta-1, …,
// vendor MetaVendor, product MetaVirtualMonitor, serials 0x00, 0x01, …), on
// a session of its own. Ready once org.gnome.Mutter.DisplayConfig answers
// GetCurrentState, which takes about a second here.
//
//     HeadlessMutter mutter;
//     const CompositorStart started = mutter.start({{1920, 1080}, {1280, 800}});
//     if (started.notInstalled())
//         GTEST_SKIP() << started.reason.toStdString();
//     ASSERT_TRUE(started.running()) << started.reason.toStdString();
//     QDBusMessage state = mutter.callDisplayConfig("GetCurrentState");

#include "tests/support/headless_session.h"

#include <QDBusMessage>
#include <QList>
#include <QSize>
#include <QVariantList>

#include <map>

namespace tavrix::test {

// One monitor's place in mutter's own report (GetCurrentState's logical
// monitors), read here independently of the backend under test.
struct MutterPlacement {
    int x = 0;
    int y = 0;
    uint32_t transform = 0;
    bool primary = false;
    bool operator==(const MutterPlacement&) const = default;
};

class HeadlessMutter : public HeadlessSession {
public:
    static constexpr const char* kService = "org.gnome.Mutter.DisplayConfig";
    static constexpr const char* kPath = "/org/gnome/Mutter/DisplayConfig";
    static constexpr const char* kInterface = "org.gnome.Mutter.DisplayConfig";

    HeadlessMutter();

    // Starting again after stop() keeps the home folder: a layout applied with
    // the persistent method (written to configDir()/monitors.xml) comes back.
    CompositorStart start(const QList<QSize>& monitors, int readyTimeoutMs = 30000);

    // A DisplayConfig method (GetCurrentState, ApplyMonitorsConfig, …) called
    // on the private bus; the reply, or the error message.
    QDBusMessage callDisplayConfig(const QString& method, const QVariantList& arguments = {},
                                   int timeoutMs = 5000) const;
    // Where mutter says each monitor is, by connector; empty when it does not answer.
    std::map<QString, MutterPlacement> placements() const;
};

}  // namespace tavrix::test
