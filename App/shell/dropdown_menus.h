#pragma once
// Every live CustomDropdownMenu, so that one call closes all open menus
// (before the close dialog, so that no menu floats above it).

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tavrix {

class DropdownMenus : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DropdownMenus)
    QML_SINGLETON
    Q_PROPERTY(int openCount READ openCount NOTIFY openCountChanged)
    // The window's overlay layer (set by the root); menus are drawn into it.
    Q_PROPERTY(QObject* overlay READ overlay WRITE setOverlay NOTIFY overlayChanged)

public:
    // Not default-constructible: QML must take instance(), never build its own.
    explicit DropdownMenus(QObject* parent) : QObject(parent) { }
    static DropdownMenus& instance();
    static DropdownMenus* create(QQmlEngine*, QJSEngine*);

    // A dropdown reports its menu opened or closed (and closed when it goes).
    Q_INVOKABLE void setOpen(QObject* menu, bool open);
    int openCount() const { return int(m_open.size()); }

    QObject* overlay() const { return m_overlay; }
    void setOverlay(QObject* overlay);

    // Closes every open menu.
    Q_INVOKABLE void closeAll();

signals:
    // Each open dropdown closes its menu as a click outside would.
    void closeAllRequested();
    void openCountChanged();
    void overlayChanged();

private:
    QPointer<QObject> m_overlay;
    QList<QObject*> m_open;
};

}  // namespace tavrix
