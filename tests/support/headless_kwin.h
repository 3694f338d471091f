#pragma once
// KDE's compositor with no screen: `kwin_wayland --virtual` with a number of
// outputs of one size (KWin's virtual outputs cannot differ; names Virtual-0,
// Virtual-1, …, one mode each), on a session of its own, read and changed
// through kscreen-doctor as the KWin display backend does. Ready once
// `kscreen-doctor -j` lists every output, about a second here. KWin 5.27
// keeps no layout of its own: a restart starts from the default one.
//
// kwin_wayland is installed with a file capability (cap_sys_resource) that
// some sandboxes refuse to execute ("Operation not permitted"); it is then
// run from a plain copy, which has none and needs none.
//
//     HeadlessKWin kwin;
//     const CompositorStart started = kwin.start(2, {1920, 1080});
//     if (started.notInstalled())
//         GTEST_SKIP() << started.reason.toStdString();
//     ASSERT_TRUE(started.running()) << started.reason.toStdString();
//     KScreenDoctorRun listing = kwin.kscreenDoctor({"-j"});

#include "tests/support/headless_session.h"

#include <QByteArray>
#include <QSize>
#include <QStringList>

namespace tavrix::test {

// One run of kscreen-doctor: what it printed and how it ended. It writes
// debug lines to stderr even when it succeeds; the exit code is what counts.
struct KScreenDoctorRun {
    bool finished = false;  // false: it did not start, crashed or timed out
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;

    bool succeeded() const { return finished && exitCode == 0; }
};

class HeadlessKWin : public HeadlessSession {
public:
    HeadlessKWin();

    CompositorStart start(int outputCount, const QSize& outputSize, int readyTimeoutMs = 30000);

    // kscreen-doctor in this session (QT_QPA_PLATFORM=wayland: under any other
    // Qt platform it reads a made-up layout from its QScreen backend instead).
    // `kscreenDoctor({"-j"})` lists the outputs as JSON;
    // `kscreenDoctor({"output.Virtual-1.position.0,1080", "output.Virtual-1.rotation.left"})`
    // changes them, all in one go.
    KScreenDoctorRun kscreenDoctor(const QStringList& arguments, int timeoutMs = 30000) const;

private:
    QString launchKWin(const QString& program, const QStringList& arguments);
    bool listsOutputs(int count) const;
};

}  // namespace tavrix::test
