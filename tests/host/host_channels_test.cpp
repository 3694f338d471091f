// The host's channels as the application logic calls them: launch at login
// through the XDG autostart entry, the menu language, and bad arguments.
#include "TAVRIX/host_channels.h"

#include "App/core/console.h"
#include "engine/local_messenger.h"
#include "engine/platform_thread.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrix::host {
namespace {

class HostChannelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        thread.start();
        channels = std::make_unique<HostChannels>(pair.second(), thread, AutostartEntry(entryPath(), exe));
        channels->install();
        previousSink = Console::setSink([this](const QString& line) {
            std::lock_guard lock(consoleMutex);
            console.append(line);
        });
    }
    void TearDown() override
    {
        channels.reset();
        thread.stop();
        Console::setSink(previousSink);
    }

    QString entryPath() const { return dir.filePath("autostart/com.tavrix.desktop.desktop"); }

    engine::MethodResult call(const char* channel, const char* method, engine::EncodableValue arguments = {})
    {
        std::optional<engine::MethodResult> reply;
        engine::MethodChannel(pair.first(), channel)
            .invokeMethod(method, std::move(arguments), [&](engine::MethodResult r) { reply = std::move(r); });
        pair.deliverAll();
        thread.runBlocking([] {});  // what the handler posted has run
        EXPECT_TRUE(reply.has_value());
        return reply.value_or(engine::MethodResult::notImplemented());
    }
    engine::MethodResult setEnabled(engine::EncodableValue value)
    {
        engine::EncodableMap arguments;
        arguments.set("setEnabledValue", std::move(value));
        return call(HostChannels::kLaunchAtStartup, "launchAtStartupSetEnabled", engine::EncodableValue(arguments));
    }
    bool isEnabled()
    {
        const auto result = call(HostChannels::kLaunchAtStartup, "launchAtStartupIsEnabled");
        EXPECT_TRUE(result.isSuccess() && result.value().isBool());
        return result.isSuccess() && result.value().isBool() && std::get<bool>(result.value());
    }

    QTemporaryDir dir;
    const QString exe = QStringLiteral("/opt/Tavrix Apps/TAVRIX");
    engine::PlatformThread thread;
    engine::LocalMessengerPair pair;
    std::unique_ptr<HostChannels> channels;
    std::mutex consoleMutex;
    QStringList console;
    Console::Sink previousSink;
};

TEST_F(HostChannelsTest, LaunchAtLoginOnWritesTheAutostartEntryAndOffRemovesIt)
{
    EXPECT_FALSE(isEnabled()) << "no entry: off";
    EXPECT_TRUE(setEnabled(true).isSuccess());
    ASSERT_TRUE(QFile::exists(entryPath()));
    EXPECT_TRUE(isEnabled());
    QFile file(entryPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/Tavrix Apps/TAVRIX\"\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));

    EXPECT_TRUE(setEnabled(false).isSuccess());
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_FALSE(isEnabled());
}

TEST_F(HostChannelsTest, OffWhenAlreadyOffStaysOffWithSuccess)
{
    EXPECT_TRUE(setEnabled(false).isSuccess());
    EXPECT_FALSE(isEnabled());
}

TEST_F(HostChannelsTest, AnEntryHiddenByTheUserReadsOff)
{
    ASSERT_TRUE(setEnabled(true).isSuccess());
    QFile file(entryPath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("[Desktop Action extra]\nHidden=false\n");
    file.close();
    EXPECT_TRUE(isEnabled()) << "Hidden of another group does not count";
    QFile::remove(entryPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nExec=tavrix\nHidden=true\n");
    file.close();
    EXPECT_FALSE(isEnabled());
}

TEST_F(HostChannelsTest, ArgumentsThatAreNoMapSetNothingButSucceed)
{
    const auto result = call(HostChannels::kLaunchAtStartup, "launchAtStartupSetEnabled", engine::EncodableValue(true));
    EXPECT_TRUE(result.isSuccess());
    EXPECT_FALSE(QFile::exists(entryPath()));
}

TEST_F(HostChannelsTest, AMapWithoutABooleanIsRefused)
{
    const auto result = setEnabled(engine::EncodableValue(std::string("yes")));
    ASSERT_TRUE(result.isError());
    EXPECT_EQ(result.error().code, "INVALID_ARGUMENT");
    EXPECT_FALSE(QFile::exists(entryPath()));
}

TEST_F(HostChannelsTest, MenuLanguagePrintsTheCode)
{
    const auto result = call(HostChannels::kLanguage, "updateMenuLanguage", engine::EncodableValue(std::string("zh")));
    EXPECT_TRUE(result.isSuccess());
    EXPECT_TRUE(result.value().isNull());
    std::lock_guard lock(consoleMutex);
    EXPECT_EQ(console, QStringList{QStringLiteral("菜单语言已更新为: zh")});
}

TEST_F(HostChannelsTest, MenuLanguageWithANumberIsAnInvalidArgument)
{
    const auto result = call(HostChannels::kLanguage, "updateMenuLanguage", engine::EncodableValue(int32_t(7)));
    ASSERT_TRUE(result.isError());
    EXPECT_EQ(result.error().code, "INVALID_ARGUMENT");
    EXPECT_EQ(result.error().message, "Language argument is required");
    EXPECT_TRUE(result.error().details.isNull());
    std::lock_guard lock(consoleMutex);
    EXPECT_TRUE(console.isEmpty());
}

TEST_F(HostChannelsTest, UnknownMethodsAreNotImplemented)
{
    EXPECT_TRUE(call(HostChannels::kLanguage, "setMenu").isNotImplemented());
    EXPECT_TRUE(call(HostChannels::kLaunchAtStartup, "toggle").isNotImplemented());
}

TEST(AutostartEntry, ExecArgumentsAreQuotedAndEscaped)
{
    EXPECT_EQ(AutostartEntry::quoteExecArgument(QStringLiteral("/usr/bin/tavrix")),
              QStringLiteral("\"/usr/bin/tavrix\""));
    // A quote becomes \" by the quoting rule, then \\" by the string rule.
    EXPECT_EQ(AutostartEntry::quoteExecArgument(QStringLiteral("/a\"b")), QStringLiteral("\"/a\\\\\"b\""));
    EXPECT_EQ(AutostartEntry::quoteExecArgument(QStringLiteral("/x$HOME/100%")),
              QStringLiteral("\"/x\\\\$HOME/100%%\""));
}

TEST(AutostartEntry, AFolderThatCannotBeCreatedReportsFailureAndStaysOff)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
    blocker.close();
    AutostartEntry entry(dir.filePath("autostart/com.tavrix.desktop.desktop"), QStringLiteral("/usr/bin/tavrix"));
    EXPECT_FALSE(entry.setEnabled(true));
    EXPECT_FALSE(entry.isEnabled());
}

}  // namespace
}  // namespace tavrix::host
