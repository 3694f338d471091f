#pragma once
// The application's two shell dialogs, CloseConfirmDialog and
// AppAboutDialog, as C++ sees them: asking shows the QML dialog (which binds
// to this object) and the close dialog's answer comes back here.

#include "App/utils/exit_action.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tavrix {

class DialogHub : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DialogHub)
    QML_SINGLETON
    Q_PROPERTY(bool closeDialogOpen READ closeDialogOpen NOTIFY changed)
    Q_PROPERTY(bool doNotRemind READ doNotRemind WRITE setDoNotRemind NOTIFY changed)
    Q_PROPERTY(bool aboutOpen READ aboutOpen NOTIFY changed)
    // The about dialog's closing notice, a deployment setting (TAVRIX_ABOUT_NOTICE).
    Q_PROPERTY(QString aboutNotice READ aboutNotice CONSTANT)
    // The version the about dialog shows.
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)

public:
    // QML spells these members, so they start upper case; same order as CloseAction.
    enum class Answer { MinimizeToTray, ExitApp, Cancel };
    Q_ENUM(Answer)

    // Not default-constructible: QML must take instance(), never build its own.
    explicit DialogHub(QObject* parent) : QObject(parent) { }
    static DialogHub& instance();
    static DialogHub* create(QQmlEngine*, QJSEngine*);

    // The QML layer holding the dialogs, present while it lives.
    Q_INVOKABLE void setHostPresent(bool present) { m_hostPresent = present; }

    // CloseConfirmDialog.show(): modal, not closed by a click outside;
    // (cancel, false) when it ends without an answer. Throws when there is
    // no dialog layer to show it in.
    QCoro::Task<CloseDialogResult> showCloseDialog();
    Q_INVOKABLE void answerCloseDialog(tavrix::DialogHub::Answer answer);
    // Ends an open close dialog without an answer.
    void abandonCloseDialog();

    // AppAboutDialog.show(): dismissible by a click outside.
    Q_INVOKABLE void showAbout();
    Q_INVOKABLE void closeAbout();

    bool closeDialogOpen() const { return m_closeDialogOpen; }
    bool doNotRemind() const { return m_doNotRemind; }
    void setDoNotRemind(bool value);
    bool aboutOpen() const { return m_aboutOpen; }
    static QString aboutNotice();
    static QString appVersion();

signals:
    void changed();
    void closeDialogFinished();

private:
    bool m_hostPresent = false;
    bool m_closeDialogOpen = false;
    bool m_doNotRemind = false;
    bool m_aboutOpen = false;
    CloseDialogResult m_result;
};

}  // namespace tavrix
