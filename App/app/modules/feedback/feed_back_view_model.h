#pragma once
// The feedback page's view model: the controller belongs to the "/feedback"
// route (its bring-up registers it), so the page only reads it, and reads
// null once the route is left while the page may still be animating out.

#include "App/app/modules/feedback/feed_back_controller.h"
#include "App/core/controller_registry.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tavrix {

class FeedBackViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavrix::FeedBackController* controller READ controller NOTIFY controllerChanged)

public:
    explicit FeedBackViewModel(QObject* parent = nullptr)
        : QObject(parent),
          m_controller(ControllerRegistry::instance().obtain<FeedBackController>(Lifetime::registeredElsewhere,
                                                                                 [this] { emit controllerChanged(); }))
    {
    }

    FeedBackController* controller() const { return m_controller.get(); }

signals:
    void controllerChanged();

private:
    ControllerRef<FeedBackController> m_controller;
};

}  // namespace tavrix
