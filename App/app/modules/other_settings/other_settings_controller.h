#pragma once
// The other settings page's one operation: the factory reset, behind a
// confirmation dialog. Confirming closes the dialog first (a slow or absent
// monitor never keeps it open), sends the reset, and then re-reads every
// setting from the monitor without waiting for it.

#include "App/core/controller.h"

#include <QtQml/qqmlregistration.h>

namespace tavrix {

class DisplaySettingsController;

class OtherSettingsController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("reached through OtherSettingsViewModel")
    Q_PROPERTY(bool isFactoryResetDialogOpen READ isFactoryResetDialogOpen NOTIFY notify)

public:
    // `osd` null: the registry's controller at confirmation time (registered
    // when absent).
    explicit OtherSettingsController(DisplaySettingsController* osd = nullptr, QObject* parent = nullptr);

    bool isFactoryResetDialogOpen() const { return m_dialogOpen; }

    Q_INVOKABLE void showFactoryResetDialog();
    // Closes the dialog; nothing is sent.
    Q_INVOKABLE void cancelFactoryReset();
    // Closes the dialog, sends the reset and, unless its write failed, starts
    // the re-read of all settings. True when the re-read was started.
    Q_INVOKABLE bool confirmFactoryReset();

private:
    void setDialogOpen(bool open);

    DisplaySettingsController* m_osd;
    bool m_dialogOpen = false;
};

}  // namespace tavrix
