// The smallest Qt Quick program with a window, the yardstick of the start-up
// benchmark: one Rectangle in a QQuickView of TAVRIX's window size, reporting
// its first frame through the same hook as TAVRIX.

#include "TAVRIX/first_frame_report.h"

#include <QGuiApplication>
#include <QQuickView>
#include <QUrl>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1200, 800);
    tavrix::host::reportFirstFrameWhenAsked(view);
    view.setSource(QUrl(QStringLiteral("qrc:/minimal_quick_window.qml")));
    view.show();
    return app.exec();
}
