#include "tests/support/headless_kwin.h"

#include "tests/support/child_process.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

namespace tavrix::test {

namespace {

const QString kKScreenDoctor = QStringLiteral("kscreen-doctor");

}  // namespace

HeadlessKWin::HeadlessKWin() : HeadlessSession(QStringLiteral("tavrix-kwin"), QStringLiteral("KDE")) { }

CompositorStart HeadlessKWin::start(int outputCount, const QSize& outputSize, int readyTimeoutMs)
{
    stop();
    const QString program = QStandardPaths::findExecutable(QStringLiteral("kwin_wayland"));
    if (program.isEmpty())
        return {CompositorStart::Status::NotInstalled,
                QStringLiteral("kwin_wayland is not installed (Debian: kwin-wayland)")};
    if (QStandardPaths::findExecutable(kKScreenDoctor).isEmpty())
        return {CompositorStart::Status::NotInstalled,
                QStringLiteral("kscreen-doctor is not installed (Debian: libkf5screen-bin)")};
    const QStringList arguments{
        QStringLiteral("--virtual"), QStringLiteral("--output-count"), QString::number(outputCount),
        QStringLiteral("--width"), QString::number(outputSize.width()), QStringLiteral("--height"),
        QString::number(outputSize.height()), QStringLiteral("--socket"), waylandDisplay(),
        // Nothing the layout needs: no lock screen, shortcuts or activities.
        QStringLiteral("--no-lockscreen"), QStringLiteral("--no-global-shortcuts"), QStringLiteral("--no-kactivities")};
    QString failure = open();
    if (failure.isEmpty())
        failure = launchKWin(program, arguments);
    if (failure.isEmpty())
        failure = waitUntil([this, outputCount] { return listsOutputs(outputCount); }, readyTimeoutMs,
                            QStringLiteral("listing of %1 outputs from kscreen-doctor -j").arg(outputCount));
    if (!failure.isEmpty()) {
        stop();
        return {CompositorStart::Status::Failed, QStringLiteral("headless KWin: ") + failure};
    }
    return {CompositorStart::Status::Running, {}};
}

QString HeadlessKWin::launchKWin(const QString& program, const QStringList& arguments)
{
    const QString failure = launch(program, arguments);
    if (failure.isEmpty())
        return {};
    // A copy carries no file capability (QFile::copy keeps the mode only).
    const QString copy = privateFolder(QStringLiteral("bin")) + QStringLiteral("/kwin_wayland");
    if (!QFile::exists(copy) && !QFile::copy(program, copy))
        return failure + QStringLiteral("; copying it to ") + copy + QStringLiteral(" failed as well");
    const QString copyFailure = launch(copy, arguments);
    if (copyFailure.isEmpty())
        return {};
    return failure + QStringLiteral("; from a copy: ") + copyFailure;
}

bool HeadlessKWin::listsOutputs(int count) const
{
    // Asked before KWin listens, kscreen-doctor aborts at once: a cheap poll.
    const KScreenDoctorRun listing = kscreenDoctor({QStringLiteral("-j")}, 10000);
    if (!listing.succeeded())
        return false;
    const QJsonValue outputs = QJsonDocument::fromJson(listing.output).object().value(QStringLiteral("outputs"));
    return outputs.isArray() && outputs.toArray().size() == count;
}

KScreenDoctorRun HeadlessKWin::kscreenDoctor(const QStringList& arguments, int timeoutMs) const
{
    KScreenDoctorRun run;
    QProcess doctor;
    doctor.setProcessEnvironment(environment());
    doctor.start(kKScreenDoctor, arguments);
    if (!doctor.waitForFinished(timeoutMs)) {
        run.errors = doctor.errorString().toLocal8Bit();
        endChildProcess(doctor);
        return run;
    }
    run.finished = doctor.exitStatus() == QProcess::NormalExit;
    run.exitCode = doctor.exitCode();
    run.output = doctor.readAllStandardOutput();
    run.errors = doctor.readAllStandardError();
    return run;
}

}  // namespace tavrix::test
