#include "App/shell/toast_hub.h"

#include "App/utils/log.h"

#include <QJSEngine>

namespace tavrix {

ToastHub::ToastHub(Scheduler& scheduler, QObject* parent) : QObject(parent), m_scheduler(scheduler) { }

ToastHub& ToastHub::instance()
{
    static ToastHub* hub = new ToastHub(Scheduler::instance());  // lives as long as the process
    return *hub;
}

ToastHub* ToastHub::create(QQmlEngine*, QJSEngine*)
{
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void ToastHub::show(const QString& message, ToastType type, int durationMs)
{
    // A new toast replaces the old one at once.
    dismiss();
    if (!m_hostPresent) {
        if (m_retryCount >= kMaxRetries) {
            Log::w(QStringLiteral("SimpleToast: Max retries reached, using SnackBar fallback"));
            m_retryCount = 0;
            fallBackToConsole(message);
            return;
        }
        ++m_retryCount;
        Log::w(QStringLiteral("SimpleToast: No Overlay found, retrying in %1ms (attempt %2/%3)")
                   .arg(kRetryDelayMs)
                   .arg(m_retryCount)
                   .arg(kMaxRetries));
        m_scheduler.singleShot(kRetryDelayMs, [this, alive = m_life.watch(), message, type, durationMs] {
            if (!alive.expired())
                show(message, type, durationMs);
        });
        return;
    }
    m_retryCount = 0;
    m_message = message;
    m_type = type;
    m_visible = true;
    ++m_serial;
    m_hideTimer = Timer(m_scheduler, m_scheduler.singleShot(durationMs, [this] { dismiss(); }));
    emit changed();
}

void ToastHub::dismiss()
{
    m_hideTimer.cancel();
    if (!m_visible)
        return;
    m_visible = false;
    emit changed();
}

QString ToastHub::iconPathOf(ToastType type)
{
    switch (type) {
    case ToastType::success:
        return QStringLiteral("assets/images/svg/ic_check_circle.svg");
    case ToastType::error:
        return QStringLiteral("assets/images/svg/ic_error.svg");
    case ToastType::warning:
        return QStringLiteral("assets/images/svg/ic_warning.svg");
    case ToastType::info:
        return QStringLiteral("assets/images/svg/ic_info.svg");
    case ToastType::neutral:
        break;
    }
    return {};
}

QColor ToastHub::iconColorOf(ToastType type)
{
    switch (type) {
    case ToastType::success:
        return QColor(0x2E, 0x7D, 0x32);
    case ToastType::error:
        return QColor(0xE5, 0x39, 0x35);
    case ToastType::warning:
        return QColor(0xFB, 0x8C, 0x00);
    case ToastType::info:
        return QColor(0x1E, 0x88, 0xE5);
    case ToastType::neutral:
        break;
    }
    return QColor(0x8F, 0x95, 0x9E);
}

void ToastHub::fallBackToConsole(const QString& message)
{
    // The window has no snack-bar host of its own: the console carries it.
    Log::w(QStringLiteral("SimpleToast: No ScaffoldMessenger found, using console"));
    Log::i(QStringLiteral("SimpleToast: ") + message);
}

}  // namespace tavrix
