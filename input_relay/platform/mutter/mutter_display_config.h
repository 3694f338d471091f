#pragma once
// GNOME's display configuration: mutter's org.gnome.Mutter.DisplayConfig on
// the session bus. GetCurrentState is one reading of the whole layout (one
// round trip); ApplyMonitorsConfig takes a whole layout back, kept across
// sessions the way GNOME Settings keeps it; MonitorsChanged says that the
// layout changed, whoever changed it.

#include "input_relay/platform/compositor/compositor_display_system.h"
#include "input_relay/platform/compositor/kernel_edid.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include <memory>

class QDBusArgument;
class QDBusMessage;

namespace tavrix::platform::mutter {

inline constexpr char kService[] = "org.gnome.Mutter.DisplayConfig";

// GetCurrentState's reply as mutter gives it, before it becomes a layout.
struct MutterState {
    uint32_t serial = 0;
    compositor::Layout layout;
    bool layoutModeChangeable = false;
};

// Reads GetCurrentState's reply; nullopt with `error` for a reply of another shape.
std::optional<MutterState> parseCurrentState(const QDBusMessage& reply, QString* error);

// The monitor's EDID numbers from what mutter reports: the three letters of
// the manufacturer, and the product and serial where mutter shows them as
// numbers ("0x4140"); where it shows the monitor's name and serial text
// instead, the numbers come from the kernel's copy of the connector's EDID.
void fillEdidNumbers(compositor::Output& output,
                     const QString& drmFolder = QString::fromLatin1(compositor::kDrmFolder));

class MutterDisplayConfig : public QObject, public compositor::CompositorConfig {
    Q_OBJECT
public:
    explicit MutterDisplayConfig(QDBusConnection bus);
    ~MutterDisplayConfig() override;

    // Whether mutter's service has an owner on `bus`.
    static bool available(const QDBusConnection& bus);

    std::optional<compositor::Layout> read(QString* error) override;
    bool apply(const compositor::Layout& wanted, QString* error) override;
    bool watch(std::function<void()> changed) override;
    void unwatch() override;

private Q_SLOTS:
    void onMonitorsChanged();

private:
    std::optional<MutterState> currentState(QString* error);

    QDBusConnection m_bus;
    std::function<void()> m_changed;
};

}  // namespace tavrix::platform::mutter
