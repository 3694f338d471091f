// Console lines reach a redirected stream (a file, the journal's pipe) as
// they are written, not when the buffer fills or the program ends.

#include "App/core/console.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace tavrix;

TEST(Console, EachLineIsInTheFileAsSoonAsItIsPrinted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    std::FILE* stream =
        std::fopen(QFile::encodeName(path).constData(), "w");  // fully buffered, like a redirected stdout
    ASSERT_NE(stream, nullptr);
    auto previous = Console::setSink(Console::streamSink(stream));

    auto fileText = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    Console::print(QStringLiteral("✅ first"));
    EXPECT_EQ(fileText(), QStringLiteral("✅ first\n"));
    Console::print(QStringLiteral("second"));
    EXPECT_EQ(fileText(), QStringLiteral("✅ first\nsecond\n"));

    Console::setSink(std::move(previous));
    std::fclose(stream);
}
