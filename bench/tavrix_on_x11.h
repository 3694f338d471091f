#pragma once
// The real TAVRIX as the measuring programs run it: its X11 backend and its
// window on Xorg with the dummy driver (the touch monitor's display, with its
// EDID, right of the main one), connected to the monitor simulator, with a
// home and runtime folder of its own and no session bus. Everything it
// started ends with it.

#include "tests/support/x_test_server.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tavrix::bench {

class TavrixOnX11 {
public:
    enum class Start { Started, Skipped, Failed };

    TavrixOnX11() = default;
    TavrixOnX11(const TavrixOnX11&) = delete;
    TavrixOnX11& operator=(const TavrixOnX11&) = delete;
    ~TavrixOnX11();

    // Starts the X server, the simulator (monitor plugged in) and TAVRIX,
    // and waits until TAVRIX has connected to the monitor and started its
    // display polls. Skipped: no Xorg with the dummy driver here. On failure
    // the reason is on stderr.
    Start start();

    const test::XTestServer& server() const { return m_server; }
    qint64 tavrixPid() const { return m_tavrix.processId(); }
    // The environment a client of the simulator needs (its socket, its hidapi).
    QProcessEnvironment simulatorClientEnvironment() const;
    // `monitor-sim --socket S words...`; true on exit code 0.
    bool simulator(const QStringList& words, QByteArray* output = nullptr, int timeoutMs = 30000);
    // Waits for the n-th line of TAVRIX's console holding the text.
    bool waitForLine(const QByteArray& text, int count = 1, int timeoutMs = 30000) const;
    int linesWith(const QByteArray& text) const;
    void stopTavrix();
    QString workPath(const QString& name) const { return m_work.filePath(name); }

private:
    QByteArray console() const;

    test::XTestServer m_server;
    QTemporaryDir m_work;
    QProcess m_simulator;
    QProcess m_tavrix;
};

}  // namespace tavrix::bench
