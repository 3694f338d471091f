// Reading a gesture script for `play`: bounded in size and in waiting, with a
// message that says what is wrong.

#include "client/script_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace tavrix::monitorsim;
using namespace std::chrono_literals;

namespace {

class ScriptFileTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    std::string write(const char* name, const QByteArray& text) const
    {
        QFile f(QString::fromStdString(path(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path(name);
    }
    QTemporaryDir dir;
};

TEST_F(ScriptFileTest, ReadsAFileUpToTheLimit)
{
    std::string text;
    EXPECT_EQ(readScriptFile(write("tap.txt", "touch 1,1\nrelease\n"), text), "");
    EXPECT_EQ(text, "touch 1,1\nrelease\n");
    EXPECT_EQ(readScriptFile(write("exact.txt", QByteArray(16, 'x')), text, 1s, 16), "");
    EXPECT_EQ(text.size(), 16u);
}

TEST_F(ScriptFileTest, RefusesWhatIsNotAScript)
{
    const std::string big = write("big.txt", QByteArray(17, 'x'));
    struct Case {
        std::string path;
        std::size_t maxSize;
        std::string error;
    };
    const Case cases[] = {
        {big, 16, big + " is larger than 16 bytes"},
        {"/dev/zero", kMaxScriptSize, "/dev/zero is larger than 1 MiB"},
        {dir.path().toStdString(), kMaxScriptSize, "cannot read " + dir.path().toStdString() + ": it is a directory"},
        {path("missing.txt"), kMaxScriptSize, "cannot read " + path("missing.txt") + ": No such file"},
    };
    for (const auto& c : cases) {
        std::string text;
        EXPECT_EQ(readScriptFile(c.path, text, 1s, c.maxSize).rfind(c.error, 0), 0u) << c.path;
    }
}

TEST_F(ScriptFileTest, AFifoWithoutAWriterIsGivenUpOn)
{
    const std::string fifo = path("script.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string text;
    EXPECT_EQ(readScriptFile(fifo, text, 50ms), "cannot read " + fifo + ": nothing arrived for 50 ms");
}

TEST_F(ScriptFileTest, AFifoIsReadToItsEnd)
{
    const std::string fifo = path("script.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);  // waits for the reader
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::write(fd, "plug\n", 5), 5);
        EXPECT_EQ(::write(fd, "unplug\n", 7), 7);
        ::close(fd);
    });
    std::string text;
    EXPECT_EQ(readScriptFile(fifo, text, 10s), "");
    writer.join();
    EXPECT_EQ(text, "plug\nunplug\n");
}

}  // namespace
