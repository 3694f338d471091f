#pragma once
// What the touch gestures section shows: one row per gesture setting, in the
// table's order, and, where the desktop recognises the gestures itself (a
// Wayland session), the notice that says so, every row then disabled.

#include "App/app/modules/touch_settings/gesture_setting_row.h"
#include "App/app/modules/touch_settings/touch_settings_controller.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tavrix {

class TouchSettingsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavrix::TouchSettingsController* controller READ controller CONSTANT)
    Q_PROPERTY(QList<QObject*> rows READ rows CONSTANT)
    // The translation key of the notice above the rows; empty where TAVRIX
    // recognises the gestures.
    Q_PROPERTY(QString noticeId READ noticeId CONSTANT)

public:
    // The registry's controller, permanent: the touch service takes every
    // change from it, whether or not the page is shown.
    explicit TouchSettingsViewModel(QObject* parent = nullptr);
    explicit TouchSettingsViewModel(TouchSettingsController& controller, QObject* parent = nullptr);

    TouchSettingsController* controller() const { return m_controller; }
    QList<QObject*> rows() const;
    QString noticeId() const;

    // The row of the setting with this command-line name, or null.
    GestureSettingRow* row(QStringView name) const;

private:
    QPointer<TouchSettingsController> m_controller;
    QList<GestureSettingRow*> m_rows;  // children of this
};

}  // namespace tavrix
