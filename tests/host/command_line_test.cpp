// What TAVRIX answers on its command line before anything starts, and the
// home folder it keeps its files under.
#include "TAVRIX/command_line.h"
#include "TAVRIX/home_folder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace tavrix::host {
namespace {

std::optional<int> answer(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "TAVRIX");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    const auto code = answerCommandLine(static_cast<int>(arguments.size()), argv.data());
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    return code;
}

TEST(CommandLine, QtsOwnOptionsStartTheProgramAndAnythingElseIsAUsageError)
{
    struct Case {
        std::vector<std::string> arguments;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"-platform", "xcb"}, std::nullopt},
        {{"--platform", "offscreen", "-style", "Fusion"}, std::nullopt},
        {{"-style=Fusion"}, std::nullopt},
        {{"-session", "10d5c7a3e2f1"}, std::nullopt},  // a session manager restarting it
        {{"-reverse"}, std::nullopt},
        {{"-qmljsdebugger=port:1234"}, std::nullopt},
        {{"--version"}, 0},
        {{"-platform", "xcb", "--help"}, 0},
        {{"--bogus"}, kExitUsage},
        {{"somefile.txt"}, kExitUsage},
        {{"-platform"}, kExitUsage},  // its value missing
        {{"-reverse=yes"}, kExitUsage},
        {{"-platform", "xcb", "extra"}, kExitUsage},
        {{"-"}, kExitUsage},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.arguments)
            joined += a + " ";
        EXPECT_EQ(answer(c.arguments), c.expected) << joined;
    }
}

TEST(HomeFolder, WithHomeUnsetTheAccountsHomeIsUsedNotTheRoot)
{
    const QByteArray previous = qgetenv("HOME");
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    for (const char* unset : {"unset", "empty"}) {
        SCOPED_TRACE(unset);
        if (std::string(unset) == "unset")
            qunsetenv("HOME");
        else
            qputenv("HOME", "");
        ASSERT_TRUE(ensureHomeFolder());
        EXPECT_EQ(qgetenv("HOME"), QByteArray(account->pw_dir));
        // What Qt takes the home folder to be, and puts the preferences and the log under.
        EXPECT_EQ(QDir::homePath(), QString::fromLocal8Bit(account->pw_dir));
    }
    qputenv("HOME", "/somewhere/else");
    EXPECT_TRUE(ensureHomeFolder());
    EXPECT_EQ(qgetenv("HOME"), QByteArray("/somewhere/else")) << "a HOME that is set is kept";
    qputenv("HOME", previous);
}

}  // namespace
}  // namespace tavrix::host
