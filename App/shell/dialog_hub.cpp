#include "App/shell/dialog_hub.h"

#include <QCoro/QCoroSignal>
#include <QJSEngine>

#include <stdexcept>

namespace tavrix {

static_assert(int(DialogHub::Answer::MinimizeToTray) == int(CloseAction::minimizeToTray)
              && int(DialogHub::Answer::ExitApp) == int(CloseAction::exitApp)
              && int(DialogHub::Answer::Cancel) == int(CloseAction::cancel));

QString DialogHub::aboutNotice()
{
    return QStringLiteral(TAVRIX_ABOUT_NOTICE);
}

QString DialogHub::appVersion()
{
    return QStringLiteral(TAVRIX_VERSION);
}

DialogHub& DialogHub::instance()
{
    static DialogHub* hub = new DialogHub(nullptr);  // lives as long as the process
    return *hub;
}

DialogHub* DialogHub::create(QQmlEngine*, QJSEngine*)
{
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

QCoro::Task<CloseDialogResult> DialogHub::showCloseDialog()
{
    if (!m_hostPresent)
        throw std::runtime_error("no dialog layer in the window");
    if (m_closeDialogOpen)
        throw std::runtime_error("the close dialog is open already");
    m_result = CloseDialogResult{};
    m_doNotRemind = false;
    m_closeDialogOpen = true;
    emit changed();
    co_await qCoro(this, &DialogHub::closeDialogFinished);
    co_return m_result;
}

void DialogHub::answerCloseDialog(Answer answer)
{
    if (!m_closeDialogOpen)
        return;
    m_result = CloseDialogResult{static_cast<CloseAction>(answer), m_doNotRemind};
    m_closeDialogOpen = false;
    emit changed();
    emit closeDialogFinished();
}

void DialogHub::abandonCloseDialog()
{
    if (!m_closeDialogOpen)
        return;
    m_result = CloseDialogResult{};
    m_closeDialogOpen = false;
    emit changed();
    emit closeDialogFinished();
}

void DialogHub::setDoNotRemind(bool value)
{
    if (m_doNotRemind == value)
        return;
    m_doNotRemind = value;
    emit changed();
}

void DialogHub::showAbout()
{
    if (m_aboutOpen)
        return;
    m_aboutOpen = true;
    emit changed();
}

void DialogHub::closeAbout()
{
    if (!m_aboutOpen)
        return;
    m_aboutOpen = false;
    emit changed();
}

}  // namespace tavrix
