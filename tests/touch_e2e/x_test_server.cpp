/*
 * Runs an X server as a child process and gives tests its display name. start() tries Xorg first
 * and falls back to Xvfb; both go through launch(), which sets m_display from the number the
 * server prints. xrandr() needs that display, so it comes after a successful start.
 * touchMonitorEdid() uses no server and builds its block in memory.
 */
#include "x_test_server.h"

#include <QFile>
#include <QStandardPaths>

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

}  // namespace

XTestServer::~XTestServer()
{
    // Runs before the members are destroyed, so the server has ended when m_dir removes its config
    // and log.
    stop();
}

bool XTestServer::start()
{
    return startXorg() || startXvfb();
}

bool XTestServer::startXorg()
{
    const QString xorg = QStandardPaths::findExecutable("Xorg");
    if (xorg.isEmpty() || !m_dir.isValid())
        return false;
    QFile config(m_dir.filePath("dummy.conf"));
    if (!config.open(QIODevice::WriteOnly) || config.write(kDummyConfig) < 0)
        return false;
    config.close();
    // -displayfd 1 makes the server choose a free display and print its number on stdout, where
    // launch() reads it.
    if (!launch(xorg, {"-config", config.fileName(), "-noreset", "-nolisten", "tcp", "-logfile",
                       m_dir.filePath("xorg.log"), "-displayfd", "1"}))
        return false;
    m_multiOutput = true;
    return true;
}

bool XTestServer::startXvfb()
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    return !xvfb.isEmpty() && launch(xvfb, {"-screen", "0", "1920x1200x24", "-nolisten", "tcp", "-displayfd", "1"});
}

bool XTestServer::launch(const QString& program, const QStringList& arguments)
{
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(5000))
        return false;
    // The server writes its display number once it accepts connections.
    QByteArray number;
    // The number can arrive in pieces, so read up to the newline. The 15 seconds bound each wait,
    // not the whole loop.
    while (!number.contains('\n') && m_process.waitForReadyRead(15000))
        number += m_process.readAllStandardOutput();
    if (!number.contains('\n')) {
        stop();
        return false;
    }
    // Output "99\n" becomes ":99".
    m_display = ":" + number.trimmed();
    return true;
}

void XTestServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished();
}

bool XTestServer::xrandr(const QStringList& arguments) const
{
    const QString program = QStandardPaths::findExecutable("xrandr");
    if (program.isEmpty())
        return false;
    QProcess process;
    process.start(program, QStringList{"-display", QString::fromLatin1(m_display)} + arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QByteArray touchMonitorEdid()
{
    QByteArray block(128, '\0');
    const unsigned char header[] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    for (int i = 0; i < 8; ++i)
        block[i] = char(header[i]);
    block[8] = char(0x1E);  // manufacturer 0x1EE4, big-endian
    block[9] = char(0xE4);
    block[10] = char(0x40);  // product 0x4140, little-endian
    block[11] = char(0x41);
    block[75] = char(0xFC);  // display name descriptor
    // The newline ends the name; the bytes after it stay zero.
    const QByteArray name = "KV7\n";
    for (int i = 0; i < name.size(); ++i)
        block[77 + i] = name[i];
    uint8_t sum = 0;
    for (int i = 0; i < 127; ++i)
        sum = uint8_t(sum + uint8_t(block[i]));
    // Makes all 128 bytes sum to 0 modulo 256: the first 127 add up to 2395, which leaves 91, so
    // this byte is 165.
    block[127] = char(uint8_t(256 - sum));
    return block;
}
