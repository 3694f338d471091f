// Qt Quick Test entry for the shared widgets and the home screen: the
// application's QML module, its image provider, and the home route's
// controller registered as at start-up.
#include "App/core/controller_registry.h"
#include "App/home_controller.h"
#include "App/ui_engine.h"

#include <QQmlEngine>
#include <QtQuickTest>

class Setup : public QObject {
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        tavrix::UiEngine::prepare(*engine);
        auto& registry = tavrix::ControllerRegistry::instance();
        registry.setCurrentRoute(QStringLiteral("/home"));
        if (!registry.isRegistered<tavrix::HomeController>())
            registry.put(std::make_unique<tavrix::HomeController>());
    }
    void cleanupTestCase() { tavrix::ControllerRegistry::instance().clear(); }
};

QUICK_TEST_MAIN_WITH_SETUP(tavrix_qml, Setup)

#include "qml_tests_main.moc"
