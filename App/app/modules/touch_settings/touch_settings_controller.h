#pragma once
// The gesture settings while TAVRIX runs: read from the preferences, changed
// one at a time (each change saved and applied at once, without
// reconnecting), and taken again from the file when another program changes
// it (tavrix-touch, an editor). Whoever recognises the gestures gets every
// new value through the applier.

#include "App/core/controller.h"
#include "App/touch/gesture_setting_fields.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace tavrix {

class PreferencesStore;
class PreferencesWatcher;

class TouchSettingsController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("reached through TouchSettingsViewModel")

public:
    using Applier = std::function<void(const GestureSettings&)>;

    // Reads the settings from `store` (null: the shared preferences, looked
    // up at each use). `compositorHandlesTouch`: a Wayland session, where the
    // desktop recognises the gestures and these settings wait for an X11 session.
    explicit TouchSettingsController(bool compositorHandlesTouch, PreferencesStore* store = nullptr,
                                     QObject* parent = nullptr);
    // On the shared preferences, for this session's kind of desktop.
    TouchSettingsController();
    ~TouchSettingsController() override;

    // Starts and stops watching the preferences file.
    void onInit() override;
    void onClose() override;

    const GestureSettings& settings() const { return m_settings; }
    bool gesturesApply() const { return !m_compositorHandlesTouch; }

    // Saves one setting and applies the settings. False, and nothing
    // changes, for a value the field does not take; also false when it could
    // not be saved (it is applied all the same, until TAVRIX ends).
    bool change(const gesture::SettingField& field, const gesture::SettingValue& value);

    // Called at once with the current settings, then after every change.
    void setApplier(Applier apply);

private:
    PreferencesStore& store() const;
    void takeFromFile();
    void report(const QStringList& problems);
    void apply();

    PreferencesStore* m_store;
    bool m_compositorHandlesTouch;
    GestureSettings m_settings;
    Applier m_apply;
    std::unique_ptr<PreferencesWatcher> m_watcher;
    QStringList m_reported;  // the stored values found unusable, each logged once
};

}  // namespace tavrix
