#include "App/global/constants.h"
#include "App/utils/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace tavrix {
namespace {

constexpr int64_t kSmallMax = 4096;

// "log_N.log" -> lines, by N.
std::map<int, QStringList> readLogFolder(const QString& folder)
{
    std::map<int, QStringList> files;
    const QRegularExpression name("^log_(\\d+)\\.log$");
    for (const QString& entry : QDir(folder).entryList(QDir::Files)) {
        const auto match = name.match(entry);
        if (!match.hasMatch())
            continue;
        QFile file(QDir(folder).filePath(entry));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.isEmpty() || text.endsWith('\n')) << entry.toStdString() << " ends inside a line";
        files[match.captured(1).toInt()] = text.split('\n', Qt::SkipEmptyParts);
    }
    return files;
}

QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { Log::shutdown(); }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST_F(LogTest, LinesHaveLocalTimeLevelTagAndMessage)
{
    Log::initFileLog(dir.path());
    const QDateTime before = QDateTime::currentDateTime();
    Log::i("started");
    Log::w("warned: 50% done {}");
    Log::e("failed ❌");
    Log::shutdown();
    const QDateTime after = QDateTime::currentDateTime();

    const auto files = readLogFolder(dir.path());
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(files.begin()->first, 0);
    const QStringList lines = files.begin()->second;
    ASSERT_EQ(lines.size(), 3);

    const QRegularExpression format(R"(^(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}) \[([IWE])\] (.*)$)");
    const QStringList tags{"I", "W", "E"};
    const QStringList messages{"started", "warned: 50% done {}", "failed ❌"};
    for (int i = 0; i < lines.size(); ++i) {
        const auto match = format.match(lines[i]);
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(match.captured(2), tags[i]);
        EXPECT_EQ(match.captured(3), messages[i]);
        const QDateTime stamp = QDateTime::fromString(match.captured(1), "yyyy-MM-dd HH:mm:ss.zzz");
        ASSERT_TRUE(stamp.isValid());
        EXPECT_GE(stamp, before.addMSecs(-1));
        EXPECT_LE(stamp, after.addMSecs(1));
    }
}

TEST_F(LogTest, RotatesAtTheSizeLimitAndKeepsTheFiveNewestFiles)
{
    Log::initFileLog(dir.path(), kSmallMax, 5);
    const int lineCount = 400;  // about 40 KiB: ten files' worth
    for (int n = 0; n < lineCount; ++n)
        Log::i(QString("line %1 ").arg(n, 4, 10, QChar('0')) + QString(60, 'x'));
    Log::shutdown();

    const auto files = readLogFolder(dir.path());
    ASSERT_EQ(files.size(), 5u);
    const int newest = files.rbegin()->first;
    EXPECT_GE(newest, 8) << "numbers go upwards from log_0";
    int expectedNumber = newest - 4;
    for (const auto& [number, lines] : files)
        EXPECT_EQ(number, expectedNumber++) << "only the lowest-numbered files were deleted";

    const QRegularExpression format(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \[I\] line (\d{4}) x{60}$)");
    int previous = -1;
    for (const auto& [number, lines] : files) {
        const qint64 size = QFileInfo(path(QString("log_%1.log").arg(number))).size();
        if (number != newest) {
            EXPECT_GE(size, kSmallMax) << "log_" << number << " was left before it was full";
            EXPECT_LT(size, kSmallMax + lines.first().toUtf8().size() + 1) << "log_" << number << " overfilled";
        }
        for (const QString& line : lines) {
            const auto match = format.match(line);
            ASSERT_TRUE(match.hasMatch()) << line.toStdString();
            const int sequence = match.captured(1).toInt();
            if (previous >= 0) {
                EXPECT_EQ(sequence, previous + 1) << "lines out of order or lost";
            }
            previous = sequence;
        }
    }
    EXPECT_EQ(previous, lineCount - 1);
}

TEST_F(LogTest, ContinuesTheHighestNumberedFile)
{
    writeFile(path("log_2.log"), "two\n");
    writeFile(path("log_9.log"), "nine\n");
    writeFile(path("log_10.txt"), "not a log\n");
    writeFile(path("log_x.log"), "not a log either\n");

    Log::initFileLog(dir.path(), kSmallMax, 5);
    Log::i("appended");
    Log::shutdown();

    const auto files = readLogFolder(dir.path());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files.at(2), QStringList{"two"});
    ASSERT_EQ(files.at(9).size(), 2);
    EXPECT_EQ(files.at(9).first(), "nine");
    EXPECT_TRUE(files.at(9).last().endsWith("[I] appended"));
}

TEST_F(LogTest, FullHighestFileStartsTheNextNumber)
{
    writeFile(path("log_3.log"), QByteArray(kSmallMax, 'o') + "\n");
    Log::initFileLog(dir.path(), kSmallMax, 5);
    Log::i("fresh");
    Log::shutdown();

    const auto files = readLogFolder(dir.path());
    ASSERT_EQ(files.count(4), 1u);
    ASSERT_EQ(files.at(4).size(), 1);
    EXPECT_TRUE(files.at(4).first().endsWith("[I] fresh"));
}

TEST_F(LogTest, FlushMakesQueuedLinesVisible)
{
    Log::initFileLog(dir.path());
    Log::i("one");
    Log::flush();
    EXPECT_TRUE(fileText(path("log_0.log")).endsWith("[I] one\n"));
}

TEST_F(LogTest, FlushReturnsOnlyWhenEveryEarlierLineIsOnDisk)
{
    Log::initFileLog(dir.path());
    constexpr int kLines = 2000;
    for (int i = 0; i < kLines; ++i)
        Log::i(QStringLiteral("line %1").arg(i));
    Log::flush();
    const QString text = fileText(path("log_0.log"));
    EXPECT_EQ(text.count(QLatin1Char('\n')), kLines);
    EXPECT_TRUE(text.endsWith(QStringLiteral("[I] line %1\n").arg(kLines - 1)));
}

TEST_F(LogTest, LinesBeforeStartAreDropped)
{
    Log::shutdown();
    Log::i("lost");
    Log::e("lost too");
    Log::initFileLog(dir.path());
    Log::i("kept");
    Log::shutdown();
    const QString text = fileText(path("log_0.log"));
    EXPECT_FALSE(text.contains("lost"));
    EXPECT_TRUE(text.endsWith("[I] kept\n"));
}

TEST_F(LogTest, UncreatableFileIsReportedOnceAndTheLinesDroppedUntilItCanBeCreated)
{
    writeFile(path("blocker"), "a file where the folder should be\n");
    const QString folder = path("blocker/Log");

    ::testing::internal::CaptureStdout();
    Log::initFileLog(folder, kSmallMax, 5);
    for (int i = 0; i < 50; ++i)
        Log::i(QString("nowhere to go %1").arg(i));
    Log::flush();
    const std::string console = ::testing::internal::GetCapturedStdout();

    EXPECT_NE(console.find("log file path:" + folder.toStdString() + "\n"), std::string::npos) << console;
    const std::string failure = "Failed to create log file: ";
    const size_t first = console.find(failure);
    ASSERT_NE(first, std::string::npos) << console;
    EXPECT_EQ(console.find(failure, first + 1), std::string::npos) << "reported for every line: " << console;
    EXPECT_FALSE(QFile::exists(folder));

    // Every line still tries: once the folder can be made, lines arrive again.
    ASSERT_TRUE(QFile::remove(path("blocker")));
    ASSERT_TRUE(QDir().mkpath(folder));
    Log::i("back");
    Log::shutdown();
    EXPECT_TRUE(fileText(folder + "/log_0.log").endsWith("[I] back\n"));
}

TEST_F(LogTest, LogFolderUnderTheDocumentsFolderOrTheCurrentFolder)
{
    const QString documents = path("Documents");
    EXPECT_EQ(Constants::logPathFor(documents), documents + "/Tavrix/Log");
    EXPECT_TRUE(QFileInfo(documents + "/Tavrix/Log").isDir());

    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const QString fallback = Constants::logPathFor(QString());
    QDir::setCurrent(previous);
    EXPECT_EQ(QFileInfo(fallback).canonicalFilePath(), QFileInfo(path("Tavrix/Log")).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(path("Tavrix/Log")).isDir());
}

}  // namespace
}  // namespace tavrix
