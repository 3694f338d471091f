#include "App/app/modules/touch_settings/touch_settings_controller.h"

#include "App/touch/gesture_settings_store.h"
#include "App/utils/log.h"
#include "App/utils/preferences_store.h"
#include "App/utils/preferences_watcher.h"
#include "engine/desktop_session.h"

namespace tavrix {

TouchSettingsController::TouchSettingsController() : TouchSettingsController(engine::isWaylandSession()) { }

TouchSettingsController::TouchSettingsController(bool compositorHandlesTouch, PreferencesStore* store, QObject* parent)
    : Controller(parent), m_store(store), m_compositorHandlesTouch(compositorHandlesTouch)
{
    const gesture::StoredSettings stored = gesture::readSettings(this->store());
    m_settings = stored.settings;
    report(stored.problems);
    // Once at start, for whoever reads the log of a touch problem.
    QStringList shown;
    for (const gesture::SettingField& field : gesture::settingFields()) {
        shown << QLatin1String(field.name) + QLatin1Char(' ')
                + gesture::formatText(field, gesture::valueOf(field, m_settings))
                + (stored.defaulted.contains(QLatin1String(field.name)) ? QStringLiteral(" (default)") : QString());
    }
    Log::i(QStringLiteral("Touch gesture settings from %1: %2").arg(this->store().path(), shown.join(", ")));
}

TouchSettingsController::~TouchSettingsController() = default;

PreferencesStore& TouchSettingsController::store() const
{
    return m_store ? *m_store : PreferencesStore::shared();
}

void TouchSettingsController::onInit()
{
    Controller::onInit();
    m_watcher = std::make_unique<PreferencesWatcher>(store().path());
    connect(m_watcher.get(), &PreferencesWatcher::changed, this, [this] {
        // A file that cannot be read now (half-written by an editor) changes
        // nothing; its next change is read again.
        if (store().reload())
            takeFromFile();
    });
}

void TouchSettingsController::onClose()
{
    m_watcher.reset();
    Controller::onClose();
}

bool TouchSettingsController::change(const gesture::SettingField& field, const gesture::SettingValue& value)
{
    // The stored form's rules are the ones every value passes: type and range.
    const auto accepted = gesture::fromJson(field, gesture::toJson(field, value));
    if (!accepted)
        return false;
    if (gesture::valueOf(field, m_settings) == *accepted)
        return true;
    gesture::assign(field, m_settings, *accepted);
    const bool saved = gesture::writeSetting(store(), field, *accepted);
    apply();
    return saved;
}

void TouchSettingsController::setApplier(Applier apply)
{
    m_apply = std::move(apply);
    if (m_apply)
        m_apply(m_settings);
}

void TouchSettingsController::takeFromFile()
{
    const gesture::StoredSettings stored = gesture::readSettings(store());
    report(stored.problems);
    if (stored.settings == m_settings)
        return;  // this program's own save, or a change to other keys
    QStringList changed;
    for (const gesture::SettingField& field : gesture::settingFields()) {
        const gesture::SettingValue now = gesture::valueOf(field, stored.settings);
        if (now != gesture::valueOf(field, m_settings))
            changed << QLatin1String(field.name) + QLatin1Char(' ') + gesture::formatText(field, now);
    }
    Log::i(QStringLiteral("Touch gesture settings changed in %1: %2").arg(store().path(), changed.join(", ")));
    m_settings = stored.settings;
    apply();
}

void TouchSettingsController::report(const QStringList& problems)
{
    for (const QString& problem : problems) {
        if (!m_reported.contains(problem))
            Log::w(QStringLiteral("Touch gesture setting in %1: %2").arg(store().path(), problem));
    }
    m_reported = problems;
}

void TouchSettingsController::apply()
{
    if (m_apply)
        m_apply(m_settings);
    emit notify();
}

}  // namespace tavrix
