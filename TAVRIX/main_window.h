#pragma once

#include <QQuickView>

namespace tavrix::host {

// The main window: the view the application logic draws its screens into,
// with an engine the caller owns and keeps until the window is gone.
class MainWindow : public QQuickView {
    Q_OBJECT
public:
    explicit MainWindow(QQmlEngine* engine);
};

}  // namespace tavrix::host
