#pragma once
// How QML reaches a route-bound controller: through this singleton, which
// reads the registry's instance each time the registry changes. A removed
// controller reads as null here before it is deleted (the registry ends its
// lifetime and releases it with deleteLater()), so a page still on screen
// drops it instead of touching freed memory. Screens bind, e.g.
// `Controllers.home ? Controllers.home.currentPage : 0`.
// Permanent controllers are QML singletons of their own (registry_singleton.h).

#include "App/app/modules/feedback/feed_back_controller.h"
#include "App/app/modules/settings/settings_controller.h"
#include "App/home_controller.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tavrix {

class ControllerRegistry;

class Controllers : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Controllers)
    QML_SINGLETON
    Q_PROPERTY(tavrix::HomeController* home READ home NOTIFY changed)
    // Bound to the home route, as the HomeController registers it.
    Q_PROPERTY(tavrix::SettingsController* settings READ settings NOTIFY changed)
    // Bound to "/feedback": null once that route is left.
    Q_PROPERTY(tavrix::FeedBackController* feedback READ feedback NOTIFY changed)

public:
    explicit Controllers(ControllerRegistry& registry, QObject* parent = nullptr);
    ~Controllers() override;

    static Controllers& instance();
    static Controllers* create(QQmlEngine*, QJSEngine*);

    HomeController* home() const;
    SettingsController* settings() const;
    FeedBackController* feedback() const;

signals:
    void changed();

private:
    ControllerRegistry& m_registry;
};

}  // namespace tavrix
