#pragma once
// An X server of the test's own, on a display number it picks itself:
// Xorg with the dummy driver when it can run here (outputs DUMMY0, DUMMY1, …
// that xrandr can turn on), else Xvfb with one screen. A suite that wants
// Xvfb on purpose asks for it.

#include <QByteArray>
#include <QProcess>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace tavrix::test {

class XTestServer {
public:
    enum class Kind {
        DummyOrXvfb,  // several outputs where Xorg can run, else one screen
        XvfbOnly,
    };
    struct Options {
        Kind kind = Kind::DummyOrXvfb;
        QSize xvfbScreen{1280, 800};  // the size of Xvfb's one screen
    };

    XTestServer() = default;
    XTestServer(const XTestServer&) = delete;
    XTestServer& operator=(const XTestServer&) = delete;
    ~XTestServer();

    // False when no server of the asked kind can run here.
    bool start() { return start(Options()); }
    bool start(const Options& options);
    void stop();

    // The dummy Xorg, whose outputs can be added and given EDIDs.
    bool multiOutput() const { return m_multiOutput; }
    // ":N", for XOpenDisplay and DISPLAY.
    const QByteArray& display() const { return m_display; }

    // xrandr against this server; true on exit code 0. What it printed goes
    // to `output` when one is given.
    bool xrandr(const QStringList& arguments, QByteArray* output = nullptr) const;
    // The RROutput of the output with this name; 0 when there is none.
    unsigned long outputNamed(const QByteArray& name) const;
    // Sets the output's EDID property; false when the output is not there.
    bool writeEdid(const QByteArray& output, const QByteArray& edid) const;
    // The dummy Xorg's second output turned on at 1920x1200 right of the
    // first, carrying the touch monitor's EDID (touchMonitorEdid(name,
    // serial)); false on a one-screen server or when a step fails.
    bool addTouchMonitorOutput(const QByteArray& name, uint32_t serial) const;

private:
    bool startXorg();
    bool startXvfb(const QSize& screen);
    bool launch(const QString& program, const QStringList& arguments);

    QProcess m_process;
    std::unique_ptr<QTemporaryDir> m_dir;  // Xorg's configuration and log
    QByteArray m_display;
    bool m_multiOutput = false;
};

// An EDID base block for the touch monitor: vendor 0x1EE4, product 0x4140,
// the serial number and a display name descriptor (up to 13 characters).
QByteArray touchMonitorEdid(const QByteArray& name = "KV7", uint32_t serial = 0);

// A suite sharing one Xvfb (one screen, no dummy outputs), named by DISPLAY.
// Without Xvfb `server` stays null and the fixture's SetUp should skip.
class XvfbSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    static inline XTestServer* server = nullptr;
};

}  // namespace tavrix::test
