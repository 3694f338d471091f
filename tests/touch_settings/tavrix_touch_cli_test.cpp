// tavrix-touch as a real process on a configuration folder of the test's
// own: what it prints and exits with for each kind of command line, what it
// leaves in the preferences file, and a running program's controller taking
// the change it made from the file at once.

#include "App/app/modules/touch_settings/touch_settings_controller.h"
#include "App/touch/gesture_settings_store.h"
#include "tests/touch_settings/temp_preferences.h"

#include <QProcess>
#include <QSignalSpy>

using namespace tavrix;
using tavrix::test::TempPreferencesTest;

namespace {

struct Finished {
    int status = -1;
    QString out;
    QString err;
};

class TavrixTouchTest : public TempPreferencesTest {
protected:
    // Started and left running: the caller's event loop goes on meanwhile.
    std::unique_ptr<QProcess> start(const QStringList& args) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", configHome());
        env.insert("HOME", configHome());
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(TAVRIX_TOUCH_BINARY), args);
        return process;
    }
    Finished run(const QStringList& args) const
    {
        auto process = start(args);
        EXPECT_TRUE(process->waitForFinished(20000)) << args.join(' ').toStdString();
        return {process->exitCode(), QString::fromUtf8(process->readAllStandardOutput()),
                QString::fromUtf8(process->readAllStandardError())};
    }
};

TEST_F(TavrixTouchTest, ListShowsEverySettingWithItsValueAndSetChangesOneKeepingTheOtherKeys)
{
    writeFile(QJsonObject{{"localLang", "de"}, {"exit_action", 1}, {"touchPinchZoom", false}});
    const Finished list = run({"list"});
    EXPECT_EQ(list.status, 0) << list.err.toStdString();
    EXPECT_EQ(list.out,
              "two-finger-scroll on\n"
              "natural-scroll off\n"
              "scroll-speed 1\n"
              "pinch-zoom off\n"
              "pinch-sensitivity 1\n"
              "two-finger-tap on\n"
              "three-finger-swipes on\n"
              "swipe-mode per-report\n"
              "four-five-finger-pans on\n"
              "long-press-right-click off\n"
              "long-press-delay 800\n");
    EXPECT_EQ(list.err, "");

    struct Set {
        QStringList args;
        const char* printed;
        const char* key;
        QJsonValue stored;
    };
    const Set sets[] = {
        {{"set", "natural-scroll", "on"}, "natural-scroll on\n", "touchNaturalScroll", true},
        {{"set", "swipe-mode", "distance"}, "swipe-mode distance\n", "touchSwipeMode", "distance"},
        {{"set", "long-press-right-click", "on"}, "long-press-right-click on\n", "touchLongPressRightClick", true},
        {{"set", "scroll-speed", "1.5"}, "scroll-speed 1.5\n", "touchScrollSpeed", 1.5},
        {{"set", "long-press-delay", "1200"}, "long-press-delay 1200\n", "touchLongPressDelayMs", 1200},
        {{"set", "two-finger-scroll", "off"}, "two-finger-scroll off\n", "touchTwoFingerScroll", false},
        {{"set", "pinch-zoom", "on"}, "pinch-zoom on\n", "touchPinchZoom", true},
    };
    for (const Set& set : sets) {
        SCOPED_TRACE(set.args.join(' ').toStdString());
        const Finished r = run(set.args);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, set.printed);
        EXPECT_EQ(fileObject().value(set.key), set.stored);
    }
    const QJsonObject file = fileObject();
    EXPECT_EQ(file.value("localLang"), "de");
    EXPECT_EQ(file.value("exit_action"), 1);
    EXPECT_EQ(run({"get", "scroll-speed"}).out, "1.5\n");
    EXPECT_EQ(run({"get", "swipe-mode"}).out, "distance\n");

    PreferencesStore app(path());  // and TAVRIX reads what it wrote
    const GestureSettings read = gesture::readSettings(app).settings;
    EXPECT_TRUE(read.naturalScroll);
    EXPECT_EQ(read.swipeMode, SwipeMode::distance);
    EXPECT_EQ(read.scrollSpeed, 1.5);
    EXPECT_EQ(read.longPressDelayMs, 1200);
}

TEST_F(TavrixTouchTest, RefusalsSayWhatWasWrongAndChangeNothing)
{
    writeFile(QJsonObject{{"localLang", "de"}});
    const QByteArray before = fileBytes();
    struct Case {
        QStringList args;
        int status;
        const char* message;  // the first line of standard error
    };
    const Case cases[] = {
        {{"set", "bogus", "on"}, 1, "tavrix-touch: unknown setting: bogus (tavrix-touch list shows them all)"},
        {{"get", "natural_scroll"},
         1,
         "tavrix-touch: unknown setting: natural_scroll (tavrix-touch list shows them all)"},
        {{"set", "natural-scroll", "maybe"}, 1, "tavrix-touch: natural-scroll takes on or off, not \"maybe\""},
        {{"set", "scroll-speed", "9"}, 1, "tavrix-touch: scroll-speed takes a number from 0.25 to 4, not \"9\""},
        {{"set", "scroll-speed", "fast"}, 1, "tavrix-touch: scroll-speed takes a number from 0.25 to 4, not \"fast\""},
        {{"set", "long-press-delay", "100"},
         1,
         "tavrix-touch: long-press-delay takes a whole number of milliseconds from 300 to 3000, not \"100\""},
        {{"set", "swipe-mode", "slow"}, 1, "tavrix-touch: swipe-mode takes per-report or distance, not \"slow\""},
        {{}, 2, "tavrix-touch: no command given"},
        {{"reset"}, 2, "tavrix-touch: unknown command: reset"},
        {{"set", "natural-scroll"}, 2, "tavrix-touch: set takes NAME and VALUE"},
        {{"list", "extra"}, 2, "tavrix-touch: list takes no arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Finished r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err.section('\n', 0, 0), c.message);
        EXPECT_EQ(r.out, "");
        if (c.status == 2)
            EXPECT_TRUE(r.err.contains("usage: tavrix-touch list | get NAME | set NAME VALUE | --help"));
        EXPECT_EQ(fileBytes(), before);
    }
}

TEST_F(TavrixTouchTest, HelpNamesEverySettingWithWhatItTakes)
{
    const Finished help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    for (const gesture::SettingField& field : gesture::settingFields()) {
        const QString entry =
            QStringLiteral("    %1 %2").arg(QLatin1String(field.name), -24).arg(gesture::acceptedText(field));
        EXPECT_TRUE(help.out.contains(entry)) << entry.toStdString();
    }
    EXPECT_TRUE(help.out.contains("EXIT STATUS"));
    EXPECT_FALSE(QFile::exists(path())) << "help reads and writes nothing";
}

TEST_F(TavrixTouchTest, ACorruptPreferencesFileIsNeverOverwrittenOrMoved)
{
    writeFile(QByteArray("{\"localLang\": \"de\", oops"));
    for (const QStringList& args : {QStringList{"set", "natural-scroll", "on"}, QStringList{"list"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Finished r = run(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.startsWith("tavrix-touch: the preferences file " + path() + " is not valid JSON"))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("it is left as it is and nothing was changed"));
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(fileBytes(), "{\"localLang\": \"de\", oops");
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"preferences.json"});
    }
}

TEST_F(TavrixTouchTest, AStoredValueItCannotUseIsListedAsTheDefaultWithAWarning)
{
    writeFile(QJsonObject{{"touchScrollSpeed", 12}, {"touchNaturalScroll", true}});
    const Finished r = run({"list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains("\nscroll-speed 1\n"));
    EXPECT_TRUE(r.out.contains("\nnatural-scroll on\n"));
    EXPECT_EQ(r.err,
              "tavrix-touch: warning: touchScrollSpeed holds 12, not a number from 0.25 to 4; using the "
              "default, 1\n");
    // Setting it replaces the unusable value.
    EXPECT_EQ(run({"set", "scroll-speed", "2"}).status, 0);
    EXPECT_EQ(fileObject().value("touchScrollSpeed"), 2);
}

// The running program: its controller on the file tavrix-touch writes, each
// change noticed through the file's own events (the file is replaced by
// every save, so the watch must follow it), and the program's own saves
// neither applied twice nor undoing what tavrix-touch wrote.
TEST_F(TavrixTouchTest, ARunningProgramAppliesAChangeMadeByTheToolAtOnce)
{
    writeFile(QJsonObject{{"localLang", "de"}});
    PreferencesStore app(path());
    TouchSettingsController controller(/*compositorHandlesTouch=*/false, &app);
    std::vector<GestureSettings> applied;
    controller.setApplier([&](const GestureSettings& s) { applied.push_back(s); });
    controller.onInit();
    QSignalSpy notified(&controller, &Controller::notify);

    // The program's own change: applied once, when it is made.
    ASSERT_TRUE(controller.change(*gesture::fieldNamed("scroll-speed"), 2.0));
    ASSERT_EQ(applied.size(), 2u);
    notified.clear();

    auto setNatural = start({"set", "natural-scroll", "on"});
    ASSERT_TRUE(notified.wait(20000)) << "the change was not noticed";
    ASSERT_TRUE(setNatural->waitForFinished(20000));
    EXPECT_EQ(setNatural->exitCode(), 0);
    EXPECT_TRUE(controller.settings().naturalScroll);
    EXPECT_EQ(controller.settings().scrollSpeed, 2.0);
    ASSERT_EQ(applied.size(), 3u) << "the program's own save was not applied a second time";
    EXPECT_TRUE(applied.back().naturalScroll);

    // Again after the file was replaced: the watch followed it.
    auto setSwipe = start({"set", "swipe-mode", "distance"});
    ASSERT_TRUE(notified.wait(20000)) << "the second change was not noticed";
    EXPECT_EQ(controller.settings().swipeMode, SwipeMode::distance);
    EXPECT_EQ(applied.back().swipeMode, SwipeMode::distance);
    ASSERT_TRUE(setSwipe->waitForFinished(20000));

    // The program's next save starts from what the tool wrote.
    ASSERT_TRUE(controller.change(*gesture::fieldNamed("pinch-zoom"), false));
    const QJsonObject file = fileObject();
    EXPECT_EQ(file.value("touchNaturalScroll"), true);
    EXPECT_EQ(file.value("touchSwipeMode"), "distance");
    EXPECT_EQ(file.value("touchPinchZoom"), false);
    EXPECT_EQ(file.value("localLang"), "de");
    controller.onClose();
}

// A first start: the program watches before any of its configuration
// folders exist; tavrix-touch then makes them and the file, and the running
// program still takes the change.
TEST_F(TavrixTouchTest, AChangeIsNoticedWhenTheConfigurationFoldersDidNotExistAtStart)
{
    ASSERT_TRUE(QDir(configHome() + "/Tavrix").removeRecursively());
    PreferencesStore app(path());
    TouchSettingsController controller(/*compositorHandlesTouch=*/false, &app);
    controller.onInit();
    QSignalSpy notified(&controller, &Controller::notify);

    auto setNatural = start({"set", "natural-scroll", "on"});
    ASSERT_TRUE(notified.wait(20000)) << "the change was not noticed";
    ASSERT_TRUE(setNatural->waitForFinished(20000));
    EXPECT_EQ(setNatural->exitCode(), 0);
    EXPECT_TRUE(controller.settings().naturalScroll);
    controller.onClose();
}

}  // namespace
