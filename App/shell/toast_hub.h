#pragma once
// SimpleToast's logic: one toast at a time at the top centre of the window,
// hidden after its duration or on a click, replaced at once by the next one.
// Any code shows a toast through ToastHub::instance().show(); the QML toast
// layer (ToastLayer.qml) binds to it and reports itself as the overlay host.
// Without a host the toast retries three times, 100 ms apart, then falls back
// to the console.

#include "App/core/life_token.h"
#include "App/core/scheduler.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tavrix {

class ToastHub : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ToastHub)
    QML_SINGLETON
    Q_PROPERTY(bool visible READ visible NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(ToastType type READ type NOTIFY changed)
    // The type's icon asset ("" for neutral) and its colour.
    Q_PROPERTY(QString iconPath READ iconPath NOTIFY changed)
    Q_PROPERTY(QColor iconColor READ iconColor NOTIFY changed)

public:
    enum class ToastType { success, error, warning, info, neutral };
    Q_ENUM(ToastType)

    static constexpr int kDurationMs = 3000;
    static constexpr int kMaxRetries = 3;
    static constexpr int kRetryDelayMs = 100;

    // Not default-constructible: QML must take instance(), never build its own.
    explicit ToastHub(Scheduler& scheduler, QObject* parent = nullptr);

    // The toast layer of the application.
    static ToastHub& instance();
    static ToastHub* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE void show(const QString& message, tavrix::ToastHub::ToastType type = ToastType::neutral,
                          int durationMs = kDurationMs);
    void success(const QString& message) { show(message, ToastType::success); }
    void error(const QString& message) { show(message, ToastType::error); }

    // Hides the current toast (its timer ended, or the user clicked).
    Q_INVOKABLE void dismiss();
    // The QML layer that draws toasts, present while it lives.
    Q_INVOKABLE void setHostPresent(bool present) { m_hostPresent = present; }

    bool visible() const { return m_visible; }
    const QString& message() const { return m_message; }
    ToastType type() const { return m_type; }
    // Grows with every toast shown.
    int serial() const { return m_serial; }
    static QString iconPathOf(ToastType type);
    static QColor iconColorOf(ToastType type);
    QString iconPath() const { return iconPathOf(m_type); }
    QColor iconColor() const { return iconColorOf(m_type); }
    int retryCount() const { return m_retryCount; }

signals:
    void changed();

private:
    void fallBackToConsole(const QString& message);

    Scheduler& m_scheduler;
    LifeToken m_life;
    Timer m_hideTimer;
    bool m_hostPresent = false;
    bool m_visible = false;
    QString m_message;
    ToastType m_type = ToastType::neutral;
    int m_serial = 0;
    int m_retryCount = 0;  // shared by every toast, as one overlay serves them all
};

}  // namespace tavrix
