// The touch gestures section without a window: a change is saved and
// applied at once, the rows' enabling rules (the switch a row depends on,
// and a Wayland session where every row is inert and the notice shows), and
// the sliders producing only their grid's values.

#include "App/app/modules/touch_settings/touch_settings_view_model.h"
#include "App/touch/gesture_settings_store.h"
#include "tests/touch_settings/temp_preferences.h"

#include "App/utils/log.h"

#include <QSignalSpy>

using namespace tavrix;
using namespace tavrix::gesture;
using tavrix::test::TempPreferencesTest;

namespace {

class TouchSettingsTest : public TempPreferencesTest {
protected:
    void make(bool wayland = false)
    {
        store = std::make_unique<PreferencesStore>(path());
        controller = std::make_unique<TouchSettingsController>(wayland, store.get());
        controller->setApplier([this](const GestureSettings& s) { applied.push_back(s); });
        viewModel = std::make_unique<TouchSettingsViewModel>(*controller);
    }
    GestureSettingRow& row(const char* name)
    {
        GestureSettingRow* found = viewModel->row(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    std::unique_ptr<PreferencesStore> store;
    std::unique_ptr<TouchSettingsController> controller;
    std::unique_ptr<TouchSettingsViewModel> viewModel;
    std::vector<GestureSettings> applied;
};

TEST_F(TouchSettingsTest, TheSavedSettingsAreAppliedAtOnceAndEachChangeIsSavedAndApplied)
{
    writeFile(QJsonObject{{"touchNaturalScroll", true}, {"localLang", "ja"}});
    make();
    ASSERT_EQ(applied.size(), 1u) << "the applier gets the saved settings when it is set";
    EXPECT_TRUE(applied.back().naturalScroll);

    QSignalSpy notified(controller.get(), &Controller::notify);
    row("long-press-right-click").toggle();
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_TRUE(applied.back().longPressRightClick);
    EXPECT_TRUE(applied.back().naturalScroll);
    EXPECT_EQ(notified.size(), 1);
    EXPECT_EQ(fileObject().value("touchLongPressRightClick"), true);
    EXPECT_EQ(fileObject().value("localLang"), "ja");

    // The same value again changes nothing and applies nothing.
    EXPECT_TRUE(controller->change(*fieldNamed("natural-scroll"), true));
    EXPECT_EQ(applied.size(), 2u);
    // A value the field does not take is refused before anything is saved.
    EXPECT_FALSE(controller->change(*fieldNamed("scroll-speed"), 7.0));
    EXPECT_FALSE(controller->change(*fieldNamed("scroll-speed"), true));
    EXPECT_FALSE(fileObject().contains("touchScrollSpeed"));
    EXPECT_EQ(applied.size(), 2u);
}

TEST_F(TouchSettingsTest, TheLogSaysWhichSettingsAreInEffectAndWhichStoredValueWasNotUsedOnce)
{
    QTemporaryDir logs;
    ASSERT_TRUE(logs.isValid());
    Log::initFileLog(logs.path());
    writeFile(QJsonObject{{"touchScrollSpeed", "fast"}, {"touchNaturalScroll", true}});
    make();
    // Another program changes the file and leaves the bad value: said once, not again.
    controller->onInit();
    QSignalSpy notified(controller.get(), &Controller::notify);
    writeFile(QJsonObject{{"touchScrollSpeed", "fast"}, {"touchNaturalScroll", false}});
    ASSERT_TRUE(notified.wait(20000));
    EXPECT_FALSE(controller->settings().naturalScroll);
    controller->onClose();
    Log::shutdown();

    QFile file(logs.filePath("log_0.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    EXPECT_EQ(log.count("touchScrollSpeed holds \"fast\", not a number from 0.25 to 4; using the default, 1"), 1)
        << log.toStdString();
    EXPECT_TRUE(log.contains("Touch gesture settings from " + path()
                             + ": two-finger-scroll on (default), natural-scroll on, scroll-speed 1 (default), "))
        << log.toStdString();
    EXPECT_TRUE(log.contains("Touch gesture settings changed in " + path() + ": natural-scroll off"));
}

TEST_F(TouchSettingsTest, ARowDependingOnASwitchTakesInputOnlyWhileItIsOn)
{
    make();
    struct Dependent {
        const char* name;
        const char* dependsOn;
    };
    for (const Dependent& d :
         {Dependent{"natural-scroll", "two-finger-scroll"}, Dependent{"scroll-speed", "two-finger-scroll"},
          Dependent{"pinch-sensitivity", "pinch-zoom"}, Dependent{"swipe-mode", "three-finger-swipes"},
          Dependent{"long-press-delay", "long-press-right-click"}}) {
        SCOPED_TRACE(d.name);
        GestureSettingRow& parent = row(d.dependsOn);
        GestureSettingRow& dependent = row(d.name);
        EXPECT_TRUE(dependent.indented());
        EXPECT_FALSE(parent.indented());
        if (!parent.checked())
            parent.toggle();
        EXPECT_TRUE(dependent.enabled());
        QSignalSpy rowChanged(&dependent, &GestureSettingRow::changed);
        parent.toggle();
        EXPECT_FALSE(dependent.enabled());
        EXPECT_GE(rowChanged.size(), 1) << "the page learns of it";
        if (dependent.slider())
            EXPECT_FALSE(dependent.slider()->enabled());

        // Input to a disabled row is ignored.
        const GestureSettings before = controller->settings();
        dependent.toggle();
        dependent.choose(1);
        if (dependent.slider())
            dependent.slider()->moveTo(0.9);
        EXPECT_EQ(controller->settings(), before);
    }
    for (const char* independent :
         {"two-finger-scroll", "pinch-zoom", "two-finger-tap", "three-finger-swipes", "four-five-finger-pans"}) {
        EXPECT_TRUE(row(independent).enabled()) << independent;
        EXPECT_FALSE(row(independent).indented()) << independent;
    }
}

TEST_F(TouchSettingsTest, UnderWaylandTheNoticeShowsAndNoRowTakesInput)
{
    make(/*wayland=*/true);
    EXPECT_EQ(viewModel->noticeId(), "touch_gestures_wayland_notice");
    EXPECT_FALSE(controller->gesturesApply());
    for (QObject* object : viewModel->rows()) {
        auto* r = qobject_cast<GestureSettingRow*>(object);
        ASSERT_NE(r, nullptr);
        EXPECT_FALSE(r->enabled()) << r->name().toStdString();
        r->toggle();
        r->choose(1);
        if (r->slider())
            r->slider()->moveTo(1.0);
    }
    EXPECT_EQ(controller->settings(), GestureSettings{});
    EXPECT_FALSE(QFile::exists(path()));

    make(/*wayland=*/false);
    EXPECT_EQ(viewModel->noticeId(), QString());
}

TEST_F(TouchSettingsTest, SlidersProduceTheirGridsValuesAndShowTheirUnits)
{
    make();
    struct Case {
        const char* name;
        double fraction;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"scroll-speed", 0.0, 0.25, "0.25×"},
        {"scroll-speed", 1.0, 4.0, "4.00×"},
        // 0.25 + 0.2 * 3.75 = 1.0 exactly, not a neighbour of it
        {"scroll-speed", 0.2, 1.0, "1.00×"},
        {"scroll-speed", 0.3413, 1.55, "1.55×"},
        {"pinch-sensitivity", 0.49, 2.1, "2.10×"},
        {"long-press-delay", 0.0, 300, "300 ms"},
        {"long-press-delay", 1.0, 3000, "3000 ms"},
        {"long-press-delay", 0.1909, 800, "800 ms"},
        {"long-press-delay", 0.1955, 850, "850 ms"},
    };
    row("long-press-right-click").toggle();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.fraction));
        SliderSettingModel* slider = row(c.name).slider();
        ASSERT_NE(slider, nullptr);
        slider->moveTo(c.fraction);
        slider->release();
        const SettingValue value = valueOf(*fieldNamed(c.name), controller->settings());
        if (const auto* ms = std::get_if<int64_t>(&value))
            EXPECT_EQ(*ms, int64_t(c.value));
        else
            EXPECT_EQ(std::get<double>(value), c.value);
        EXPECT_EQ(slider->valueText(), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(row("two-finger-scroll").slider(), nullptr);
}

TEST_F(TouchSettingsTest, AValueSetElsewhereOffTheGridIsShownAsItIs)
{
    writeFile(QJsonObject{{"touchScrollSpeed", 1.333}, {"touchLongPressDelayMs", 777}});
    make();
    EXPECT_EQ(row("scroll-speed").slider()->value(), 1.333);
    EXPECT_EQ(row("scroll-speed").slider()->valueText(), "1.33×");
    EXPECT_EQ(row("long-press-delay").slider()->valueText(), "777 ms");
}

TEST_F(TouchSettingsTest, ChoiceRowsListTheirChoicesAndShowTheCurrentOne)
{
    make();
    GestureSettingRow& swipe = row("swipe-mode");
    ASSERT_EQ(swipe.kind(), GestureSettingRow::Kind::Choice);
    ASSERT_EQ(swipe.choices().size(), 2);
    EXPECT_EQ(swipe.choices()[1].toMap().value("labelId"), "touch_swipe_mode_distance");
    EXPECT_EQ(swipe.currentChoice(), 0);
    swipe.choose(1);
    EXPECT_EQ(controller->settings().swipeMode, SwipeMode::distance);
    EXPECT_EQ(swipe.currentChoice(), 1);
    swipe.choose(2);  // no such choice
    swipe.choose(-1);
    EXPECT_EQ(controller->settings().swipeMode, SwipeMode::distance);
    EXPECT_EQ(fileObject().value("touchSwipeMode"), "distance");
}

}  // namespace
