#pragma once
// One row of the touch gestures section, made from one field of the
// settings table: a switch, a slider or a choice, its label, and whether it
// takes input (gestures recognised by TAVRIX in this session, and the switch
// it depends on on). The page lays the rows out; every rule is here.

#include "App/app/shared/slider_setting_model.h"
#include "App/touch/gesture_setting_fields.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tavrix {

class TouchSettingsController;

class GestureSettingRow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by TouchSettingsViewModel")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString labelId READ labelId CONSTANT)
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    // Shown under the switch it depends on.
    Q_PROPERTY(bool indented READ indented CONSTANT)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    // switch rows
    Q_PROPERTY(bool checked READ checked NOTIFY changed)
    // slider rows (null for the others)
    Q_PROPERTY(tavrix::SliderSettingModel* slider READ slider CONSTANT)
    // choice rows: {labelId} per choice, and the index of the current one
    Q_PROPERTY(QVariantList choices READ choices CONSTANT)
    Q_PROPERTY(int currentChoice READ currentChoice NOTIFY changed)

public:
    // Capitalised: QML reads them as GestureSettingRow.Toggle, ….
    enum class Kind { Toggle, Slider, Choice };
    Q_ENUM(Kind)

    GestureSettingRow(TouchSettingsController& controller, const gesture::SettingField& field,
                      QObject* parent = nullptr);

    QString name() const { return QLatin1String(m_field.name); }
    QString labelId() const { return QLatin1String(m_field.labelId); }
    Kind kind() const;
    bool indented() const { return m_field.dependsOn != nullptr; }
    bool enabled() const;
    bool checked() const;
    SliderSettingModel* slider() const { return m_slider.get(); }
    QVariantList choices() const;
    int currentChoice() const;

    // A switch row flips its setting; ignored while disabled.
    Q_INVOKABLE void toggle();
    // A choice row takes the choice at `index`; ignored while disabled.
    Q_INVOKABLE void choose(int index);

    // The controller notified: values and enabling may have changed.
    void refresh();

signals:
    void changed();

private:
    gesture::SettingValue value() const;
    void change(const gesture::SettingValue& value);

    QPointer<TouchSettingsController> m_controller;
    const gesture::SettingField& m_field;
    std::unique_ptr<SliderSettingModel> m_slider;
};

}  // namespace tavrix
