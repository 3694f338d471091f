// The gesture settings in the preferences: every setting round trips
// through its own key and through the command line's spelling, a stored
// value that is not usable gives that one setting's default and says so,
// and the other keys of the file are kept. The store's reload and guest
// access, which the running program and tavrix-touch rely on, too.

#include "App/touch/gesture_settings_store.h"
#include "tests/touch_settings/temp_preferences.h"

#include <QJsonArray>

using namespace tavrix;
using namespace tavrix::gesture;
using tavrix::test::TempPreferencesTest;

namespace {

// A value other than the default for every setting.
GestureSettings everythingChanged()
{
    GestureSettings s;
    s.naturalScroll = true;
    s.scrollSpeed = 2.5;
    s.pinchSensitivity = 0.25;
    s.swipeMode = SwipeMode::distance;
    s.longPressRightClick = true;
    s.longPressDelayMs = 3000;
    s.twoFingerScroll = false;
    s.pinchZoom = false;
    s.twoFingerTap = false;
    s.threeFingerSwipes = false;
    s.fourFiveFingerPans = false;
    return s;
}

class GestureStoreTest : public TempPreferencesTest { };

TEST(GestureSettingFields, EveryFieldOfTheSettingsIsInTheTableOnceWithItsOwnNames)
{
    const GestureSettings changed = everythingChanged();
    GestureSettings assigned;
    QStringList names, keys, labels;
    for (const SettingField& field : settingFields()) {
        SCOPED_TRACE(field.name);
        EXPECT_EQ(fieldNamed(QString::fromLatin1(field.name)), &field);
        assign(field, assigned, valueOf(field, changed));
        names << QLatin1String(field.name);
        keys << QLatin1String(field.preferenceKey);
        labels << QLatin1String(field.labelId);
        EXPECT_TRUE(keys.last().startsWith("touch")) << "a key of its own beside the existing ones";
        if (field.dependsOn) {
            const SettingField* parent = fieldNamed(QString::fromLatin1(field.dependsOn));
            ASSERT_NE(parent, nullptr);
            EXPECT_EQ(parent->kind(), SettingKind::onOff);
        }
    }
    // Assigning every field's value carries everything over: no field is missing.
    EXPECT_EQ(assigned, changed);
    for (QStringList* list : {&names, &keys, &labels})
        EXPECT_EQ(list->removeDuplicates(), 0) << list->join(' ').toStdString();
    EXPECT_EQ(fieldNamed("natural_scroll"), nullptr);
}

TEST(GestureSettingFields, CommandLineTextsRoundTripAndOutOfRangeIsRefused)
{
    struct Case {
        const char* name;
        const char* text;
        std::optional<SettingValue> value;
    };
    const Case cases[] = {
        {"natural-scroll", "on", true},
        {"natural-scroll", "off", false},
        {"natural-scroll", "true", true},
        {"natural-scroll", "yes", std::nullopt},
        {"natural-scroll", "", std::nullopt},
        {"scroll-speed", "1.5", 1.5},
        {"scroll-speed", "0.25", 0.25},
        {"scroll-speed", "4", 4.0},
        {"scroll-speed", "4.01", std::nullopt},
        {"scroll-speed", "0.2", std::nullopt},
        {"scroll-speed", "nan", std::nullopt},
        {"scroll-speed", "inf", std::nullopt},
        {"scroll-speed", "fast", std::nullopt},
        {"pinch-sensitivity", "2", 2.0},
        {"long-press-delay", "800", int64_t(800)},
        {"long-press-delay", "300", int64_t(300)},
        {"long-press-delay", "3000", int64_t(3000)},
        {"long-press-delay", "299", std::nullopt},
        {"long-press-delay", "3001", std::nullopt},
        {"long-press-delay", "800.5", std::nullopt},
        {"swipe-mode", "per-report", SwipeMode::perReport},
        {"swipe-mode", "distance", SwipeMode::distance},
        {"swipe-mode", "perReport", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.text);
        const SettingField* field = fieldNamed(c.name);
        ASSERT_NE(field, nullptr);
        const auto parsed = parseText(*field, c.text);
        EXPECT_EQ(parsed, c.value);
        if (parsed)
            EXPECT_EQ(parseText(*field, formatText(*field, *parsed)), parsed) << "the printed form reads back";
    }
    EXPECT_EQ(formatText(*fieldNamed("scroll-speed"), 1.5), "1.5");
    EXPECT_EQ(formatText(*fieldNamed("natural-scroll"), true), "on");
    EXPECT_EQ(formatText(*fieldNamed("swipe-mode"), SwipeMode::distance), "distance");
}

TEST_F(GestureStoreTest, EverySettingRoundTripsThroughItsKeyAndTheOtherKeysStay)
{
    writeFile(QJsonObject{{"localLang", "de"}, {"exit_action", 2}, {"touchUnknownFutureKey", true}});
    const GestureSettings wanted = everythingChanged();
    {
        PreferencesStore store(path());
        for (const SettingField& field : settingFields())
            ASSERT_TRUE(writeSetting(store, field, valueOf(field, wanted))) << field.name;
    }
    PreferencesStore reopened(path());  // another process
    const StoredSettings read = readSettings(reopened);
    EXPECT_EQ(read.settings, wanted);
    EXPECT_TRUE(read.problems.isEmpty()) << read.problems.join('\n').toStdString();
    EXPECT_TRUE(read.defaulted.isEmpty());

    const QJsonObject file = fileObject();
    EXPECT_EQ(file.value("localLang"), "de");
    EXPECT_EQ(file.value("exit_action"), 2);
    EXPECT_EQ(file.value("touchUnknownFutureKey"), true);
    EXPECT_EQ(file.value("touchNaturalScroll"), true);
    EXPECT_EQ(file.value("touchScrollSpeed"), 2.5);
    EXPECT_EQ(file.value("touchSwipeMode"), "distance");
    EXPECT_EQ(file.value("touchLongPressDelayMs"), 3000);
    EXPECT_EQ(file.size(), 3 + qsizetype(settingFields().size()));
}

TEST_F(GestureStoreTest, AFreshFileGivesTheDefaultsWithoutComplaint)
{
    PreferencesStore store(path());
    const StoredSettings read = readSettings(store);
    EXPECT_EQ(read.settings, GestureSettings{});
    EXPECT_TRUE(read.problems.isEmpty());
    EXPECT_EQ(read.defaulted.size(), qsizetype(settingFields().size()));
    EXPECT_FALSE(QFile::exists(path())) << "reading creates nothing";
}

TEST_F(GestureStoreTest, AnUnusableValueGivesThatSettingsDefaultAndNamesItsKey)
{
    struct Case {
        const char* key;
        QJsonValue stored;
        const char* problem;
    };
    const Case cases[] = {
        {"touchNaturalScroll", "yes", "touchNaturalScroll holds \"yes\", not on or off; using the default, off"},
        {"touchNaturalScroll", 1, "touchNaturalScroll holds 1, not on or off; using the default, off"},
        {"touchScrollSpeed", 9.5, "touchScrollSpeed holds 9.5, not a number from 0.25 to 4; using the default, 1"},
        {"touchScrollSpeed", "1.5",
         "touchScrollSpeed holds \"1.5\", not a number from 0.25 to 4; using the default, 1"},
        {"touchPinchSensitivity", 0,
         "touchPinchSensitivity holds 0, not a number from 0.25 to 4; using the default, 1"},
        {"touchLongPressDelayMs", 100,
         "touchLongPressDelayMs holds 100, not a whole number of milliseconds from 300 to 3000; using the default, "
         "800"},
        {"touchLongPressDelayMs", 800.5,
         "touchLongPressDelayMs holds 800.5, not a whole number of milliseconds from 300 to 3000; using the default, "
         "800"},
        {"touchSwipeMode", "sideways",
         "touchSwipeMode holds \"sideways\", not per-report or distance; using the "
         "default, per-report"},
        {"touchTwoFingerTap", QJsonValue(QJsonValue::Null),
         "touchTwoFingerTap holds null, not on or off; using the default, on"},
        {"touchPinchZoom", QJsonArray{true}, "touchPinchZoom holds an array, not on or off; using the default, on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Beside the bad value, a good one of another setting and a key of the program's.
        writeFile(QJsonObject{{c.key, c.stored}, {"touchFourFiveFingerPans", false}, {"localLang", "fr"}});
        PreferencesStore store(path());
        const StoredSettings read = readSettings(store);
        GestureSettings expected;
        expected.fourFiveFingerPans = false;
        EXPECT_EQ(read.settings, expected);
        EXPECT_EQ(read.problems, QStringList{c.problem});
        EXPECT_EQ(read.defaulted.size(), qsizetype(settingFields().size()) - 1);
        EXPECT_FALSE(read.defaulted.contains("four-five-finger-pans"));
        EXPECT_EQ(store.getString("localLang"), "fr");
        // Saving another setting keeps the bad value where it is: only a change to it replaces it.
        ASSERT_TRUE(writeSetting(store, *fieldNamed("two-finger-scroll"), false));
        EXPECT_EQ(fileObject().value(c.key), c.stored);
        EXPECT_EQ(fileObject().value("localLang"), "fr");
    }
}

TEST_F(GestureStoreTest, WholeNumbersAreFactorsTooAndAWholeRealIsADelay)
{
    writeFile(QByteArray(R"({"touchScrollSpeed": 2, "touchLongPressDelayMs": 1200.0})"));
    PreferencesStore store(path());
    const StoredSettings read = readSettings(store);
    EXPECT_EQ(read.settings.scrollSpeed, 2.0);
    EXPECT_EQ(read.settings.longPressDelayMs, 1200);
    EXPECT_TRUE(read.problems.isEmpty());
}

TEST_F(GestureStoreTest, ReloadTakesAnotherProgramsChangeAndKeepsItThroughTheNextSave)
{
    PreferencesStore running(path());
    ASSERT_TRUE(running.setString("localLang", "de"));

    PreferencesStore other(path(), PreferencesStore::Role::guest);  // tavrix-touch
    ASSERT_TRUE(writeSetting(other, *fieldNamed("natural-scroll"), true));

    ASSERT_TRUE(running.reload());
    EXPECT_TRUE(readSettings(running).settings.naturalScroll);
    // The running program's next save is made on what it read, not on what it held before.
    ASSERT_TRUE(running.setInt("exit_action", 1));
    EXPECT_EQ(fileObject().value("touchNaturalScroll"), true);
    EXPECT_EQ(fileObject().value("localLang"), "de");
}

TEST_F(GestureStoreTest, AnUnreadableFileOnReloadKeepsTheValuesAndIsLeftWhereItIs)
{
    PreferencesStore running(path());
    ASSERT_TRUE(writeSetting(running, *fieldNamed("scroll-speed"), 2.0));
    writeFile(QByteArray("{\"touchScrollSpeed\": 3"));  // half-written by an editor

    EXPECT_FALSE(running.reload());
    EXPECT_EQ(readSettings(running).settings.scrollSpeed, 2.0);
    EXPECT_EQ(fileBytes(), "{\"touchScrollSpeed\": 3");
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"preferences.json"}) << "nothing set aside";

    writeFile(QByteArray("{\"touchScrollSpeed\": 3}"));  // and finished
    EXPECT_TRUE(running.reload());
    EXPECT_EQ(readSettings(running).settings.scrollSpeed, 3.0);
}

TEST_F(GestureStoreTest, AGuestLeavesACorruptFileAndTheLeftoversOfASaveAlone)
{
    writeFile(QByteArray("{not json"));
    const QString inFlight = path() + ".a1B2c3";  // a running TAVRIX's save, half-way
    {
        QFile file(inFlight);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    PreferencesStore guest(path(), PreferencesStore::Role::guest);
    EXPECT_TRUE(guest.unusableReason().startsWith("is not valid JSON")) << guest.unusableReason().toStdString();
    EXPECT_FALSE(writeSetting(guest, *fieldNamed("natural-scroll"), true));
    EXPECT_EQ(fileBytes(), "{not json");
    EXPECT_TRUE(QFile::exists(inFlight));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 2) << "nothing set aside";

    PreferencesStore owner(path());  // TAVRIX starting: sets it aside, as it always did
    EXPECT_EQ(owner.unusableReason(), QString());
    EXPECT_FALSE(QFile::exists(inFlight));
    EXPECT_FALSE(QFile::exists(path()));
}

}  // namespace
