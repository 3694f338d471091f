// The touch gestures section in a window of its own, offscreen: each
// control takes a click and changes its setting (a disabled one does not),
// a change made elsewhere shows, a Wayland session shows the notice with
// every control inert, and every text it shows is in the table in English
// and Chinese. No QML warning on the way.

#include "App/app/modules/touch_settings/touch_settings_view_model.h"
#include "App/core/controller_registry.h"
#include "App/ui_engine.h"
#include "tests/i18n/text_table.h"
#include "tests/touch_settings/temp_preferences.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <cmath>

using namespace tavrix;
using namespace tavrix::gesture;
using tavrix::test::TempPreferencesTest;

namespace {

QList<QQuickItem*> sceneItems(QQuickItem* root)
{
    QList<QQuickItem*> items;
    for (QQuickItem* child : root->childItems())
        items << child << sceneItems(child);
    return items;
}

class GesturesCardTest : public TempPreferencesTest {
protected:
    void TearDown() override
    {
        view.reset();
        ControllerRegistry::instance().clear();
        TempPreferencesTest::TearDown();
    }

    // The card as the other settings page holds it, on the registry's controller.
    void show(bool wayland)
    {
        store = std::make_unique<PreferencesStore>(path());
        controller =
            &ControllerRegistry::instance().put(std::make_unique<TouchSettingsController>(wayland, store.get()),
                                                /*permanent=*/true);
        view = std::make_unique<QQuickView>();
        UiEngine::prepare(*view->engine());
        QObject::connect(view->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& w : list)
                warnings << w.toString();
        });
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nimport Tavrix\n"
                          "Rectangle { width: 900; height: 900\n"
                          "  TouchGesturesCard { x: 20; y: 20; width: 860 } }",
                          QUrl("qrc:/tests/CardHost.qml"));
        auto* root = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        view->setContent(QUrl(), &component, root);
        view->resize(900, 900);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    QQuickItem* item(const QString& name) const
    {
        for (QQuickItem* child : sceneItems(view->contentItem())) {
            if (child->objectName() == name && child->isVisible())
                return child;
        }
        ADD_FAILURE() << "no visible " << name.toStdString();
        return nullptr;
    }

    void click(QQuickItem* target, double fx = 0.5)
    {
        ASSERT_NE(target, nullptr);
        const QPointF at = target->mapToScene(QPointF(target->width() * fx, target->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, at.toPoint());
        QCoreApplication::processEvents();
    }
    void clickSlider(const char* name, double fx)
    {
        QQuickItem* slider = item(name);
        ASSERT_NE(slider, nullptr);
        QQuickItem* track = nullptr;
        for (QQuickItem* child : sceneItems(slider)) {
            if (child->objectName() == "sliderTrack")
                track = child;
        }
        click(track, fx);
    }
    SettingValue value(const char* name) const { return valueOf(*fieldNamed(name), controller->settings()); }

    std::unique_ptr<PreferencesStore> store;
    TouchSettingsController* controller = nullptr;
    std::unique_ptr<QQuickView> view;
    QStringList warnings;
};

// A slider's value lies on its grid and inside its range.
void expectOnGrid(const SettingField& field, double value)
{
    EXPECT_GE(value, field.min);
    EXPECT_LE(value, field.max);
    const double steps = (value - field.min) / field.step;
    EXPECT_NEAR(steps, std::round(steps), 1e-6) << value;
}

TEST_F(GesturesCardTest, EachControlTakesAClickAndChangesItsSetting)
{
    show(/*wayland=*/false);
    click(item("natural-scroll"));
    EXPECT_EQ(value("natural-scroll"), SettingValue(true));

    for (const char* name : {"scroll-speed", "pinch-sensitivity"}) {
        SCOPED_TRACE(name);
        clickSlider(name, 0.75);
        const double chosen = std::get<double>(value(name));
        EXPECT_GT(chosen, 2.9);
        EXPECT_LT(chosen, 3.2);
        expectOnGrid(*fieldNamed(name), chosen);
    }

    click(item("swipe-mode_1"));
    EXPECT_EQ(value("swipe-mode"), SettingValue(SwipeMode::distance));
    click(item("swipe-mode_0"));
    EXPECT_EQ(value("swipe-mode"), SettingValue(SwipeMode::perReport));

    clickSlider("long-press-delay", 0.5);
    EXPECT_EQ(value("long-press-delay"), SettingValue(int64_t(800))) << "inert while long press is off";
    click(item("long-press-right-click"));
    EXPECT_EQ(value("long-press-right-click"), SettingValue(true));
    clickSlider("long-press-delay", 0.5);
    const auto delay = std::get<int64_t>(value("long-press-delay"));
    EXPECT_GT(delay, 1500);
    EXPECT_LT(delay, 1800);
    expectOnGrid(*fieldNamed("long-press-delay"), double(delay));

    for (const char* name :
         {"two-finger-tap", "three-finger-swipes", "four-five-finger-pans", "pinch-zoom", "two-finger-scroll"}) {
        click(item(name));
        EXPECT_EQ(value(name), SettingValue(false)) << name;
    }
    // Two-finger scroll off: what tunes it no longer takes input.
    EXPECT_FALSE(item("natural-scroll")->isEnabled());
    const GestureSettings before = controller->settings();
    click(item("natural-scroll"));
    clickSlider("scroll-speed", 0.1);
    click(item("swipe-mode_1"));
    EXPECT_EQ(controller->settings(), before);

    EXPECT_EQ(fileObject().value("touchTwoFingerScroll"), false);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(GesturesCardTest, AChangeMadeElsewhereShows)
{
    show(/*wayland=*/false);
    EXPECT_FALSE(item("natural-scroll")->property("checked").toBool());
    controller->change(*fieldNamed("natural-scroll"), true);
    controller->change(*fieldNamed("swipe-mode"), SwipeMode::distance);
    controller->change(*fieldNamed("scroll-speed"), 2.5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(item("natural-scroll")->property("checked").toBool());
    EXPECT_TRUE(item("swipe-mode_1")->property("current").toBool());
    EXPECT_FALSE(item("swipe-mode_0")->property("current").toBool());
    bool speedShown = false;
    for (QQuickItem* child : sceneItems(item("scroll-speed")))
        speedShown |= child->property("text").toString() == QStringLiteral("2.50×");
    EXPECT_TRUE(speedShown);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(GesturesCardTest, UnderWaylandTheNoticeShowsAndNoControlTakesInput)
{
    show(/*wayland=*/true);
    QQuickItem* notice = item("touchGesturesNotice");
    ASSERT_NE(notice, nullptr);
    // Without a translation loaded, qsTrId shows the key itself.
    EXPECT_EQ(notice->property("text").toString(), "touch_gestures_wayland_notice");
    for (const SettingField& field : settingFields()) {
        const QString name =
            field.kind() == SettingKind::choice ? QLatin1String(field.name) + "_1" : QString::fromLatin1(field.name);
        QQuickItem* control = item(name);
        ASSERT_NE(control, nullptr);
        if (field.kind() == SettingKind::factor || field.kind() == SettingKind::milliseconds)
            clickSlider(field.name, 0.9);
        else
            click(control);
    }
    EXPECT_EQ(controller->settings(), GestureSettings{});
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(GesturesCardTest, WithoutWaylandThereIsNoNotice)
{
    show(/*wayland=*/false);
    for (QQuickItem* child : sceneItems(view->contentItem()))
        EXPECT_FALSE(child->objectName() == "touchGesturesNotice" && child->isVisible());
}

TEST(GesturesCardTexts, EveryTextOfTheSectionIsInTheTableInEnglishAndChinese)
{
    const test::TextTable table = test::TextTable::load();
    QStringList keys{"touch_gestures", "touch_gestures_wayland_notice"};
    for (const SettingField& field : settingFields())
        keys << QLatin1String(field.labelId);
    for (const Choice& choice : swipeModeChoices())
        keys << QLatin1String(choice.labelId);
    for (const QString& key : keys) {
        EXPECT_FALSE(table.texts.value("en").value(key).isEmpty()) << key.toStdString();
        EXPECT_FALSE(table.texts.value("zh").value(key).isEmpty()) << key.toStdString();
    }
}

}  // namespace
