#pragma once
// What the window says about the desktop session it runs in: under Wayland
// what TAVRIX does on this desktop and what the desktop does itself, shown
// above the pages and written to the log, in the interface language; empty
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
