#pragma once

#include <QQuickView>

namespace tavrix::host {

// The main window: the view the application logic draws its screens into.
class MainWindow : public QQuickView {
    Q_OBJECT
public:
    MainWindow();
};

}  // namespace tavrix::host
