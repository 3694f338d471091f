#pragma once
// Navigation by route name: a stack of routes over the route table. Entering
// a route makes it the registry's current route (controllers registered then
// belong to it) and runs the route's bring-up; leaving it removes its
// route-bound controllers (closed now, deleted later). The QML StackView of
// the root follows pushRequested / popRequested / popToRequested.

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>

class QQmlEngine;
class QJSEngine;

namespace tavrix {

class ControllerRegistry;

class AppRouter : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppRouter)
    QML_SINGLETON
    Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY routeChanged)

public:
    explicit AppRouter(ControllerRegistry& registry, QObject* parent = nullptr);
    static AppRouter& instance();
    static AppRouter* create(QQmlEngine*, QJSEngine*);

    // What entering a route brings up (the home route registers its controller).
    void setBringUp(const QString& route, std::function<void()> bringUp);

    // Enters the initial route; returns its page.
    QString start();
    // Pushes the named route; false (logged) when there is no such route.
    Q_INVOKABLE bool toNamed(const QString& name);
    // Leaves the top route (never the last one).
    Q_INVOKABLE bool back();
    // Leaves routes until `name` is on top; false (logged) when it is not on
    // the stack, and then nothing is left.
    Q_INVOKABLE bool popUntil(const QString& name);
    // The page file of a route as a URL text (what StackView and Loader
    // take), empty when there is none.
    Q_INVOKABLE QString pageOf(const QString& name) const;
    // The page the home screen's content area shows for a SettingsPageType
    // index; empty when that page is not built in.
    Q_INVOKABLE QString settingsPage(int pageIndex) const;

    QString currentRoute() const { return m_stack.isEmpty() ? QString() : m_stack.last(); }
    const QStringList& stack() const { return m_stack; }

signals:
    void pushRequested(const QString& page);
    void popRequested();
    // Pop pages until `depth` are left.
    void popToRequested(int depth);
    void routeChanged();

private:
    void enter(const QString& route);
    // Removes the route-bound controllers of routes no longer on the stack.
    void left(const QStringList& routes);

    ControllerRegistry& m_registry;
    QStringList m_stack;
    std::map<QString, std::function<void()>> m_bringUp;
};

}  // namespace tavrix
