// The relayctl program on the simulated platform: reply printing and exit status.

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct RelayctlRun {
    int exitCode = -1;
    QString out;
    QString err;
};

RelayctlRun relayctl(const QStringList& arguments)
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
    const RelayctlRun r = relayctl({"--platform", "sim", "click", R"({"x": 1, "y": 2.5})"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "null\n");  // the plugin's console lines go to stderr
    EXPECT_FALSE(r.err.isEmpty());

    const RelayctlRun stop = relayctl({"stopDisplayMonitoring"});
    EXPECT_EQ(stop.exitCode, 0);
    EXPECT_EQ(stop.out, "true\n");

    const RelayctlRun position = relayctl({"getCurrentMousePosition"});
    EXPECT_EQ(position.out, "{\"x\":0.0,\"y\":0.0}\n");
}

TEST(Relayctl, NotImplementedExitsWithTwo)
{
    EXPECT_EQ(relayctl({"Click", R"({"x": 1.0, "y": 2.0})"}).exitCode, 2);
    EXPECT_EQ(relayctl({"click", R"({"x": 1.0})"}).exitCode, 2);
    // An integer stays an integer, so a fractional duration is refused and an integral one is not.
    EXPECT_EQ(relayctl({"drag", R"({"startX":0,"startY":0,"endX":1,"endY":1,"duration":10.5})"}).exitCode, 2);
    EXPECT_EQ(relayctl({"drag", R"({"startX":0,"startY":0,"endX":1,"endY":1,"duration":10})"}).exitCode, 0);
}

TEST(Relayctl, UsageProblemsExitWithTwoAndSayWhy)
{
    for (const QStringList& args :
         {QStringList{}, QStringList{"click", "{bad"}, QStringList{"--platform", "mac", "click"},
          QStringList{"--listen", "soon", "click"}, QStringList{"click", "{}", "extra"}}) {
        const RelayctlRun r = relayctl(args);
        // 2, as every usage error of tavrix-osd, displayplacer and TAVRIX.
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith("relayctl: ")) << r.err.toStdString();
    }
}

TEST(Relayctl, ListeningForNoTimeStillPrintsTheReplyAndEnds)
{
    // Listening for no time still prints the reply and ends.
    const RelayctlRun r = relayctl({"--listen", "0", "startDisplayMonitoring"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "true\n");
}

}  // namespace
