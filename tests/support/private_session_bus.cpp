#include "tests/support/private_session_bus.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>

namespace tavrix::test {

namespace {

const char kConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

PrivateSessionBus::~PrivateSessionBus()
{
    stop();
}

bool PrivateSessionBus::start(const QString& folder)
{
    stop();
    const QString program = QStandardPaths::findExecutable("dbus-daemon");
    if (program.isEmpty())
        return false;
    QFile config(folder + QStringLiteral("/session.conf"));
    if (!config.open(QIODevice::WriteOnly) || config.write(QString::fromLatin1(kConfig).arg(folder).toUtf8()) < 0)
        return false;
    config.close();
    m_daemon.start(program, {"--config-file", config.fileName(), "--print-address", "--nofork"});
    if (!m_daemon.waitForStarted(5000))
        return false;
    // The daemon prints its address once it listens.
    QByteArray line;
    QDeadlineTimer deadline(10000);
    while (!line.contains('\n') && !deadline.hasExpired() && m_daemon.waitForReadyRead(200))
        line += m_daemon.readAllStandardOutput();
    m_address = QString::fromUtf8(line.trimmed());
    if (m_address.isEmpty())
        stop();
    return !m_address.isEmpty();
}

void PrivateSessionBus::stop()
{
    m_address.clear();
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5000))
        m_daemon.kill();
    m_daemon.waitForFinished();
}

}  // namespace tavrix::test
