#pragma once
// The program's QApplication (the tray's menu needs Qt Widgets). Timer events
// of objects that are neither widgets nor windows (the touch poll's, a
// thousand a second, among them) go the core application's way: for them
// QApplication's notify only looks for widget, gesture and tooltip work that
// timer events never have, then delivers them as the core application does.
// Every other event goes through QApplication as usual. An event of the
// platform thread is delivered as its work (PlatformThread::EventScope), so
// that short plugin calls may run on the UI thread while that thread is idle.

#include <QApplication>

namespace tavrix::host {

class HostApplication : public QApplication {
    Q_OBJECT
public:
    HostApplication(int& argc, char** argv) : QApplication(argc, argv) { }

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace tavrix::host
