#pragma once
// An X server of the test's own: Xorg with the dummy driver when it can run
// (outputs can be added with xrandr), else Xvfb (one screen).

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class XTestServer {
public:
    ~XTestServer();
    bool start();
    bool multiOutput() const { return m_multiOutput; }
    const QByteArray& display() const { return m_display; }
    // xrandr against this server; true on exit code 0.
    bool xrandr(const QStringList& arguments) const;

private:
    bool startXorg();
    bool startXvfb();
    bool launch(const QString& program, const QStringList& arguments);
    void stop();

    QProcess m_process;
    QTemporaryDir m_dir;
    QByteArray m_display;
    bool m_multiOutput = false;
};

// An EDID base block for the touch monitor: vendor 0x1EE4, product 0x4140.
QByteArray touchMonitorEdid();
