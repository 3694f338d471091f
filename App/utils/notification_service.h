#pragma once
// Short notifications for the user (a title, a message, a colour and how
// long to show it). The screens subscribe to `shown`; every notification is
// also written to the console, so nothing is lost while no screen listens.

#include <QObject>
#include <QString>

namespace tavrix {

struct UserNotification {
    enum class Kind { error, info };  // red / blue, white text
    Kind kind = Kind::info;
    QString title;
    QString message;
    int durationMs = 3000;
};

class NotificationService : public QObject {
    Q_OBJECT
public:
    static NotificationService& instance();

    void show(const UserNotification& notification);
    void error(const QString& title, const QString& message, int durationMs = 3000);
    void info(const QString& title, const QString& message, int durationMs = 3000);

signals:
    void shown(const tavrix::UserNotification& notification);
};

}  // namespace tavrix
