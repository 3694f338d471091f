#pragma once
// What the window says about the desktop session it runs in: under Wayland
// the same notice the log and the console give, shown above the pages; empty
// in an X11 session.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tavrix {

class SessionNotice : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SessionNotice)
    QML_SINGLETON
    Q_PROPERTY(QString text READ text CONSTANT)

public:
    using QObject::QObject;

    static QString text();
};

}  // namespace tavrix
