// Qt Quick Test entry for the shared widgets, the home screen and the routes
// above it: the application's QML module, its image provider, and the
// routes' controllers brought up as at start-up (the home route registers
// its HomeController, which registers the settings controller).
#include "App/app/routes/app_router.h"
#include "App/app/routes/route_controllers.h"
#include "App/core/controller_registry.h"
#include "App/home_controller.h"
#include "App/shell/toast_hub.h"
#include "App/ui_engine.h"
#include "App/utils/device_utils.h"
#include "App/utils/sp.h"

#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQuickTest>

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        // The controllers' preferences go to a store of the run's own, and
        // without a network the settings controller's daily check stays quiet.
        tavrix::Sp::setStoreFile(m_dir.filePath(QStringLiteral("preferences.json")));
        tavrix::DeviceUtils::setConnectivitySource([] { return tavrix::ConnectionKinds{}; });
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        tavrix::UiEngine::prepare(*engine);
        auto& registry = tavrix::ControllerRegistry::instance();
        tavrix::RouteControllers::install(tavrix::AppRouter::instance(), registry, tavrix::ToastHub::instance(),
                                          [&registry] {
                                              if (!registry.isRegistered<tavrix::HomeController>())
                                                  registry.put(std::make_unique<tavrix::HomeController>());
                                          });
        tavrix::AppRouter::instance().start();
    }
    void cleanupTestCase() { tavrix::ControllerRegistry::instance().clear(); }

private:
    QTemporaryDir m_dir;
};

QUICK_TEST_MAIN_WITH_SETUP(tavrix_qml, Setup)

#include "qml_tests_main.moc"
