// The desktop shortcut table: chosen by XDG_CURRENT_DESKTOP, replaced entry
// by entry from the settings file, refusing what cannot be a shortcut.

#include "input_relay/platform/desktop/desktop_shortcuts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace tavrix::platform;

namespace {

struct DesktopCase {
    const char* xdg;
    const char* table;
    QStringList next;
    QStringList overview;
};

void PrintTo(const DesktopCase& c, std::ostream* os)
{
    *os << (*c.xdg ? c.xdg : "(unset)");
}

class ShortcutTable : public ::testing::TestWithParam<DesktopCase> { };

TEST_P(ShortcutTable, IsChosenByTheCurrentDesktop)
{
    const DesktopCase& c = GetParam();
    const DesktopShortcuts s = DesktopShortcuts::forDesktop(QString::fromLatin1(c.xdg));
    EXPECT_EQ(s.desktop, QString::fromLatin1(c.table));
    EXPECT_EQ(s.nextWorkspace, c.next);
    EXPECT_EQ(s.overview, c.overview);
    EXPECT_FALSE(s.previousWorkspace.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, ShortcutTable,
    ::testing::Values(
        DesktopCase{"GNOME", "GNOME", {"Super_L", "Page_Down"}, {"Super_L"}},
        DesktopCase{"ubuntu:GNOME", "GNOME", {"Super_L", "Page_Down"}, {"Super_L"}},
        DesktopCase{"KDE", "KDE", {"Control_L", "Super_L", "Right"}, {"Super_L", "W"}},
        DesktopCase{"XFCE", "Xfce", {"Control_L", "Alt_L", "Right"}, {}},
        DesktopCase{"X-Cinnamon", "Cinnamon/MATE", {"Control_L", "Alt_L", "Right"}, {"Control_L", "Alt_L", "Up"}},
        DesktopCase{"MATE", "Cinnamon/MATE", {"Control_L", "Alt_L", "Right"}, {"Control_L", "Alt_L", "Up"}},
        DesktopCase{"Unknown:KDE", "KDE", {"Control_L", "Super_L", "Right"}, {"Super_L", "W"}},
        DesktopCase{"i3", "default", {"Alt_L", "Tab"}, {}}, DesktopCase{"", "default", {"Alt_L", "Tab"}, {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(DesktopShortcutsChord, ModifierNamesAndKeysymNames)
{
    EXPECT_EQ(DesktopShortcuts::parseChord(" ctrl + Shift+super+F9 "),
              (QStringList{"Control_L", "Shift_L", "Super_L", "F9"}));
    EXPECT_EQ(DesktopShortcuts::parseChord("Meta+Win+Alt+Control"),
              (QStringList{"Super_L", "Super_L", "Alt_L", "Control_L"}));
    EXPECT_TRUE(DesktopShortcuts::parseChord("").isEmpty());
    QString error;
    EXPECT_TRUE(DesktopShortcuts::parseChord("Ctrl++Right", &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

class SettingsFile : public ::testing::Test {
protected:
    QString write(const QByteArray& text)
    {
        const QString path = dir.filePath("desktop-shortcuts.ini");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(SettingsFile, ReplacesTheEntriesItNamesAndAnEmptyValueTurnsOneOff)
{
    DesktopShortcuts s = DesktopShortcuts::forDesktop("XFCE");
    QStringList problems;
    s.applySettingsFile(write("[shortcuts]\nnext=Super+Right\noverview=Super+Tab\nprevious=\n"), &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    EXPECT_EQ(s.nextWorkspace, (QStringList{"Super_L", "Right"}));
    EXPECT_EQ(s.overview, (QStringList{"Super_L", "Tab"}));
    EXPECT_TRUE(s.previousWorkspace.isEmpty());
    EXPECT_EQ(s.chordFor(DesktopAction::nextWorkspace), s.nextWorkspace);
}

TEST_F(SettingsFile, UnusableValuesKeepTheTableAndAreReported)
{
    DesktopShortcuts s = DesktopShortcuts::forDesktop("GNOME");
    QStringList problems;
    s.applySettingsFile(write("[shortcuts]\nnext=Ctrl+,Alt\noverview=Super++\n"), &problems);
    EXPECT_EQ(problems.size(), 2);
    EXPECT_EQ(s.nextWorkspace, (QStringList{"Super_L", "Page_Down"}));
    EXPECT_EQ(s.overview, (QStringList{"Super_L"}));
}

TEST_F(SettingsFile, AMissingFileChangesNothing)
{
    DesktopShortcuts s = DesktopShortcuts::forDesktop("KDE");
    QStringList problems;
    s.applySettingsFile(dir.filePath("absent.ini"), &problems);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(s.nextWorkspace, DesktopShortcuts::forDesktop("KDE").nextWorkspace);
}

// Whatever is found in the file's place is looked at without waiting and
// without reading on and on: a FIFO nobody writes to, a link to an endless
// device, a file of one endless line. Each is reported and the table kept.
TEST_F(SettingsFile, WhatIsNoShortSettingsFileIsRefusedAtOnce)
{
    const QString path = dir.filePath("desktop-shortcuts.ini");
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
        {"a link to /dev/zero", [&] { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
        {"one line past the limit",
         [&] { write("[shortcuts]\nnext=" + QByteArray(DesktopShortcuts::kMaxSettingsFileBytes, 'a') + "\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        c.make();
        DesktopShortcuts s = DesktopShortcuts::forDesktop("GNOME");
        QStringList problems;
        s.applySettingsFile(path, &problems);
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems.front().startsWith(path)) << problems.front().toStdString();
        EXPECT_EQ(s.nextWorkspace, DesktopShortcuts::forDesktop("GNOME").nextWorkspace);
    }
}

}  // namespace
