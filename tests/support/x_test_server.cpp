#include "tests/support/x_test_server.h"

#include "tests/support/child_process.h"

#include <QFile>
#include <QStandardPaths>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace tavrix::test {

namespace {

const char kDummyConfig[] = R"(Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Virtual 8192 4096
  EndSubSection
EndSection
)";

// A client connection closed on scope exit.
class Connection {
public:
    explicit Connection(const QByteArray& display) : m_display(XOpenDisplay(display.constData())) { }
    ~Connection()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Display* get() const { return m_display; }

private:
    Display* m_display;
};

RROutput findOutput(Display* display, const QByteArray& name)
{
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    RROutput found = 0;
    for (int i = 0; resources && i < resources->noutput && !found; ++i) {
        XRROutputInfo* info = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        if (info && QByteArray(info->name, info->nameLen) == name)
            found = resources->outputs[i];
        if (info)
            XRRFreeOutputInfo(info);
    }
    if (resources)
        XRRFreeScreenResources(resources);
    return found;
}

}  // namespace

XTestServer::~XTestServer()
{
    stop();
}

bool XTestServer::start(const Options& options)
{
    stop();
    if (options.kind == Kind::DummyOrXvfb && startXorg())
        return true;
    return startXvfb(options.xvfbScreen);
}

bool XTestServer::startXorg()
{
    const QString xorg = QStandardPaths::findExecutable("Xorg");
    m_dir = std::make_unique<QTemporaryDir>();
    if (xorg.isEmpty() || !m_dir->isValid())
        return false;
    QFile config(m_dir->filePath("dummy.conf"));
    if (!config.open(QIODevice::WriteOnly) || config.write(kDummyConfig) < 0)
        return false;
    config.close();
    if (!launch(xorg,
                {"-config", config.fileName(), "-noreset", "-nolisten", "tcp", "-logfile", m_dir->filePath("xorg.log"),
                 "-displayfd", "1"}))
        return false;
    m_multiOutput = true;
    return true;
}

bool XTestServer::startXvfb(const QSize& screen)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    const QString geometry = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    // No reset when the last client leaves, so a server can outlive one test's connections.
    return !xvfb.isEmpty()
        && launch(xvfb, {"-screen", "0", geometry, "-nolisten", "tcp", "-noreset", "-displayfd", "1"});
}

bool XTestServer::launch(const QString& program, const QStringList& arguments)
{
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(5000))
        return false;
    // The server writes its display number once it accepts connections.
    QByteArray number;
    while (!number.contains('\n') && m_process.waitForReadyRead(15000))
        number += m_process.readAllStandardOutput();
    if (!number.contains('\n')) {
        stop();
        return false;
    }
    m_display = ":" + number.trimmed();
    return true;
}

void XTestServer::stop()
{
    m_display.clear();
    m_multiOutput = false;
    endChildProcess(m_process);
}

bool XTestServer::xrandr(const QStringList& arguments, QByteArray* output) const
{
    const QString program = QStandardPaths::findExecutable("xrandr");
    if (program.isEmpty() || m_display.isEmpty())
        return false;
    QProcess process;
    process.start(program, QStringList{"-display", QString::fromLatin1(m_display)} + arguments);
    const bool ran =
        process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (output)
        *output = process.readAllStandardOutput();
    return ran;
}

unsigned long XTestServer::outputNamed(const QByteArray& name) const
{
    if (m_display.isEmpty())
        return 0;
    const Connection connection(m_display);
    return connection.get() ? findOutput(connection.get(), name) : 0;
}

bool XTestServer::writeEdid(const QByteArray& output, const QByteArray& edid) const
{
    if (m_display.isEmpty())
        return false;
    const Connection connection(m_display);
    Display* display = connection.get();
    const RROutput id = display ? findOutput(display, output) : 0;
    if (!id)
        return false;
    XRRChangeOutputProperty(display, id, XInternAtom(display, "EDID", False), XA_INTEGER, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(edid.constData()), int(edid.size()));
    XSync(display, False);
    return true;
}

bool XTestServer::addTouchMonitorOutput(const QByteArray& name, uint32_t serial) const
{
    return m_multiOutput && xrandr({"--addmode", "DUMMY1", "1920x1200"})
        && xrandr({"--output", "DUMMY1", "--mode", "1920x1200", "--right-of", "DUMMY0"})
        && writeEdid("DUMMY1", touchMonitorEdid(name, serial));
}

QByteArray touchMonitorEdid(const QByteArray& name, uint32_t serial)
{
    QByteArray block(128, '\0');
    const unsigned char header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    for (int i = 0; i < 8; ++i)
        block[i] = char(header[i]);
    block[8] = char(0x1E);  // manufacturer 0x1EE4, big-endian
    block[9] = char(0xE4);
    block[10] = char(0x40);  // product 0x4140, little-endian
    block[11] = char(0x41);
    for (int i = 0; i < 4; ++i)  // serial number, little-endian
        block[12 + i] = char((serial >> (8 * i)) & 0xFF);
    block[75] = char(0xFC);  // display name descriptor: 13 bytes of text, ended by a newline when shorter
    QByteArray text = name.left(13);
    if (text.size() < 13)
        text += '\n';
    for (int i = 0; i < text.size(); ++i)
        block[77 + i] = text[i];
    uint8_t sum = 0;
    for (int i = 0; i < 127; ++i)
        sum = uint8_t(sum + uint8_t(block[i]));
    block[127] = char(uint8_t(256 - sum));
    return block;
}

void XvfbSuite::SetUpTestSuite()
{
    server = new XTestServer;
    if (!server->start({XTestServer::Kind::XvfbOnly})) {
        delete server;
        server = nullptr;
        return;
    }
    qputenv("DISPLAY", server->display());
}

void XvfbSuite::TearDownTestSuite()
{
    delete server;
    server = nullptr;
}

}  // namespace tavrix::test
