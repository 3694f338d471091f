#pragma once
// org.gnome.Mutter.DisplayConfig served by the test on a bus of its own, from
// a JSON description of what GetCurrentState answers (monitors with their
// modes, logical monitors, the layout mode). It takes ApplyMonitorsConfig the
// way mutter does (the serial must be current; a layout it is told to refuse
// gets mutter's error), shows the applied layout from then on and emits
// MonitorsChanged. The headless mutter of the end-to-end suite has one mode
// per monitor and no fractional scales; this one has what real monitors have.
//
// Fixture: {"serial": 7, "layoutMode": 1, "supportsChangingLayoutMode": true,
//   "monitors": [{"connector": "DP-1", "vendor": "GWD", "product": "0x4140",
//     "serial": "0x00000007", "displayName": "Touch 13", "modes": [{"id":
//     "1920x1080@60.000", "width": 1920, "height": 1080, "rate": 60.0,
//     "scales": [1.0, 2.0], "current": true, "preferred": true}]}],
//   "logicalMonitors": [{"x": 0, "y": 0, "scale": 1.0, "transform": 0,
//     "primary": true, "monitors": ["DP-1"]}]}

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QJsonObject>
#include <QString>

#include <atomic>
#include <vector>

namespace tavrix::test {

// One logical monitor of an ApplyMonitorsConfig request.
struct AppliedLogicalMonitor {
    int x = 0;
    int y = 0;
    double scale = 1;
    uint32_t transform = 0;
    bool primary = false;
    std::vector<std::pair<QString, QString>> monitors;  // connector, mode id
};

struct AppliedConfig {
    uint32_t serial = 0;
    uint32_t method = 0;
    std::vector<AppliedLogicalMonitor> logicalMonitors;
    QVariantMap properties;
};

class FakeMutterService : public QDBusVirtualObject {
    Q_OBJECT
public:
    explicit FakeMutterService(QJsonObject state);

    // Registers the service and object on `bus`; false when the name is taken.
    bool publish(QDBusConnection bus);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // How many times GetCurrentState was asked.
    std::atomic<int> stateCalls{0};
    // Every ApplyMonitorsConfig received, refused ones included.
    std::vector<AppliedConfig> applied;
    // Non-empty: the next applies are refused with this InvalidArgs text.
    QString refusal;
    QJsonObject state;

private:
    QDBusMessage currentState(const QDBusMessage& call) const;
    QDBusMessage apply(const QDBusMessage& call, const QDBusConnection& connection);
};

}  // namespace tavrix::test
