// The relayctl program on the simulated platform: reply printing and exit status.

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run relayctl(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAVRIX_PLATFORM", "sim");
    process.setProcessEnvironment(env);
    process.start(RELAYCTL_PATH, arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(Relayctl, SuccessPrintsTheReplyAsJson)
{
    const Run r = relayctl({"--platform", "sim", "moveMouse", R"({"x": 1, "y": 2.5})"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith("null\n")) << r.out.toStdString();

    const Run stop = relayctl({"stopDisplayMonitoring"});
    EXPECT_EQ(stop.exitCode, 0);
    EXPECT_TRUE(stop.out.endsWith("true\n")) << stop.out.toStdString();
}

TEST(Relayctl, NotImplementedExitsWithTwo)
{
    EXPECT_EQ(relayctl({"Click", R"({"x": 1.0, "y": 2.0})"}).exitCode, 2);
    EXPECT_EQ(relayctl({"click", R"({"x": 1.0})"}).exitCode, 2);
    // An integer stays an integer, so a fractional duration is refused and an integral one is not.
    EXPECT_EQ(relayctl({"drag", R"({"startX":0,"startY":0,"endX":1,"endY":1,"duration":10.5})"}).exitCode, 2);
    EXPECT_EQ(relayctl({"drag", R"({"startX":0,"startY":0,"endX":1,"endY":1,"duration":10})"}).exitCode, 0);
}

TEST(Relayctl, UsageProblemsExitWithOneAndSayWhy)
{
    for (const QStringList& args : {QStringList{}, QStringList{"click", "{bad"}, QStringList{"--platform", "mac", "click"},
                                    QStringList{"--listen", "soon", "click"}, QStringList{"click", "{}", "extra"}}) {
        const Run r = relayctl(args);
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("relayctl: ")) << r.err.toStdString();
    }
}

TEST(Relayctl, ListeningForNoTimeStillPrintsTheReplyAndEnds)
{
    // Listening for no time still prints the reply and ends.
    const Run r = relayctl({"--listen", "0", "startDisplayMonitoring"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith("true\n")) << r.out.toStdString();
}

}  // namespace
