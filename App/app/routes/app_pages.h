#pragma once
// The route table: route names, the screen file of each (inside the QML
// module) and its guard. A screen whose file is not part of the build has no
// route.

#include <QList>
#include <QString>

#include <optional>

namespace tavrix {

struct AppRoute {
    QString name;
    QString page;  // file name inside the QML module
    // The guard's redirect, if the route has one.
    std::optional<QString> (*middleware)(const QString& route) = nullptr;
};

class AppPages {
public:
    static constexpr const char* kInitialRoute = "/home";
    static constexpr const char* kModuleRoot = "qrc:/qt/qml/Tavrix/";

    // In their fixed order, the routes whose screens are built in.
    static const QList<AppRoute>& routes();
    static const AppRoute* find(const QString& name);
    // Whether the QML module holds this screen file.
    static bool pageExists(const QString& file);
};

}  // namespace tavrix
