#include "App/touch/gesture_setting_fields.h"

#include <QStringList>

#include <cmath>
#include <type_traits>
#include <utility>

namespace tavrix::gesture {

namespace {

using S = GestureSettings;

// The page's grid: twentieths of the factor, 50 ms steps of the delay.
constexpr double kFactorStep = 0.05;
constexpr double kDelayStep = 50;

const SettingField kFields[] = {
    {"two-finger-scroll", "touchTwoFingerScroll", "touch_two_finger_scroll", &S::twoFingerScroll},
    {"natural-scroll", "touchNaturalScroll", "touch_natural_scroll", &S::naturalScroll, 0, 0, 0, "two-finger-scroll"},
    {"scroll-speed", "touchScrollSpeed", "touch_scroll_speed", &S::scrollSpeed, S::kMinFactor, S::kMaxFactor,
     kFactorStep, "two-finger-scroll"},
    {"pinch-zoom", "touchPinchZoom", "touch_pinch_zoom", &S::pinchZoom},
    {"pinch-sensitivity", "touchPinchSensitivity", "touch_pinch_sensitivity", &S::pinchSensitivity, S::kMinFactor,
     S::kMaxFactor, kFactorStep, "pinch-zoom"},
    {"two-finger-tap", "touchTwoFingerTap", "touch_two_finger_tap", &S::twoFingerTap},
    {"three-finger-swipes", "touchThreeFingerSwipes", "touch_three_finger_swipes", &S::threeFingerSwipes},
    {"swipe-mode", "touchSwipeMode", "touch_swipe_mode", &S::swipeMode, 0, 0, 0, "three-finger-swipes"},
    {"four-five-finger-pans", "touchFourFiveFingerPans", "touch_four_five_finger_pans", &S::fourFiveFingerPans},
    {"long-press-right-click", "touchLongPressRightClick", "touch_long_press_right_click", &S::longPressRightClick},
    {"long-press-delay", "touchLongPressDelayMs", "touch_long_press_delay", &S::longPressDelayMs,
     double(S::kMinLongPressMs), double(S::kMaxLongPressMs), kDelayStep, "long-press-right-click"},
};

const Choice kSwipeModes[] = {
    {"per-report", SwipeMode::perReport, "touch_swipe_mode_per_report"},
    {"distance", SwipeMode::distance, "touch_swipe_mode_distance"},
};

const Choice* choiceNamed(QStringView name)
{
    for (const Choice& choice : kSwipeModes) {
        if (name == QLatin1String(choice.name))
            return &choice;
    }
    return nullptr;
}

const char* choiceName(SwipeMode mode)
{
    for (const Choice& choice : kSwipeModes) {
        if (choice.value == mode)
            return choice.name;
    }
    return "";
}

bool inRange(const SettingField& field, double value)
{
    return std::isfinite(value) && value >= field.min && value <= field.max;
}

// A number as the command line and the messages write it: 1.5, 4, 0.25.
QString numberText(double value)
{
    return QString::number(value, 'g', 12);
}

// A stored value as a message quotes it.
QString storedText(const QJsonValue& stored)
{
    if (stored.isString())
        return QLatin1Char('"') + stored.toString() + QLatin1Char('"');
    if (stored.isDouble())
        return numberText(stored.toDouble());
    if (stored.isBool())
        return stored.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (stored.isNull())
        return QStringLiteral("null");
    return stored.isArray() ? QStringLiteral("an array") : QStringLiteral("an object");
}

}  // namespace

SettingKind SettingField::kind() const
{
    return std::visit(
        [](auto field) {
            using T = std::remove_reference_t<decltype(std::declval<GestureSettings&>().*field)>;
            if constexpr (std::is_same_v<T, bool>)
                return SettingKind::onOff;
            else if constexpr (std::is_same_v<T, double>)
                return SettingKind::factor;
            else if constexpr (std::is_same_v<T, int64_t>)
                return SettingKind::milliseconds;
            else
                return SettingKind::choice;
        },
        member);
}

std::span<const SettingField> settingFields()
{
    return kFields;
}

const SettingField* fieldNamed(const QString& name)
{
    for (const SettingField& field : kFields) {
        if (name == QLatin1String(field.name))
            return &field;
    }
    return nullptr;
}

std::span<const Choice> swipeModeChoices()
{
    return kSwipeModes;
}

SettingValue valueOf(const SettingField& field, const GestureSettings& settings)
{
    return std::visit([&](auto member) -> SettingValue { return settings.*member; }, field.member);
}

void assign(const SettingField& field, GestureSettings& settings, const SettingValue& value)
{
    std::visit(
        [&](auto member) {
            using Field = std::remove_reference_t<decltype(settings.*member)>;
            if (const Field* typed = std::get_if<Field>(&value))
                settings.*member = *typed;
        },
        field.member);
}

std::optional<SettingValue> parseText(const SettingField& field, const QString& text)
{
    bool ok = false;
    switch (field.kind()) {
    case SettingKind::onOff:
        if (text == QLatin1String("on") || text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("off") || text == QLatin1String("false"))
            return false;
        return std::nullopt;
    case SettingKind::factor: {
        const double value = text.toDouble(&ok);
        if (!ok || !inRange(field, value))
            return std::nullopt;
        return value;
    }
    case SettingKind::milliseconds: {
        const qlonglong value = text.toLongLong(&ok);
        if (!ok || !inRange(field, double(value)))
            return std::nullopt;
        return int64_t(value);
    }
    case SettingKind::choice:
        if (const Choice* choice = choiceNamed(text))
            return choice->value;
        return std::nullopt;
    }
    return std::nullopt;
}

QString formatText(const SettingField&, const SettingValue& value)
{
    return std::visit(
        [](auto typed) -> QString {
            using T = decltype(typed);
            if constexpr (std::is_same_v<T, bool>)
                return typed ? QStringLiteral("on") : QStringLiteral("off");
            else if constexpr (std::is_same_v<T, double>)
                return numberText(typed);
            else if constexpr (std::is_same_v<T, int64_t>)
                return QString::number(typed);
            else
                return QLatin1String(choiceName(typed));
        },
        value);
}

QString acceptedText(const SettingField& field)
{
    switch (field.kind()) {
    case SettingKind::onOff:
        return QStringLiteral("on or off");
    case SettingKind::factor:
        return QStringLiteral("a number from %1 to %2").arg(numberText(field.min), numberText(field.max));
    case SettingKind::milliseconds:
        return QStringLiteral("a whole number of milliseconds from %1 to %2")
            .arg(numberText(field.min), numberText(field.max));
    case SettingKind::choice:
        break;
    }
    QStringList names;
    for (const Choice& choice : kSwipeModes)
        names << QLatin1String(choice.name);
    return names.join(QStringLiteral(" or "));
}

QJsonValue toJson(const SettingField&, const SettingValue& value)
{
    return std::visit(
        [](auto typed) -> QJsonValue {
            using T = decltype(typed);
            if constexpr (std::is_same_v<T, SwipeMode>)
                return QLatin1String(choiceName(typed));
            else if constexpr (std::is_same_v<T, int64_t>)
                return qint64(typed);
            else
                return typed;
        },
        value);
}

std::optional<SettingValue> fromJson(const SettingField& field, const QJsonValue& stored, QString* problem)
{
    std::optional<SettingValue> value;
    switch (field.kind()) {
    case SettingKind::onOff:
        if (stored.isBool())
            value = stored.toBool();
        break;
    case SettingKind::factor:
        if (stored.isDouble() && inRange(field, stored.toDouble()))
            value = stored.toDouble();
        break;
    case SettingKind::milliseconds: {
        const double number = stored.toDouble();
        if (stored.isDouble() && inRange(field, number) && number == std::trunc(number))
            value = int64_t(number);
        break;
    }
    case SettingKind::choice:
        if (const Choice* choice = choiceNamed(stored.toString()); choice && stored.isString())
            value = choice->value;
        break;
    }
    if (!value && problem)
        *problem = QStringLiteral("%1 holds %2, not %3")
                       .arg(QLatin1String(field.preferenceKey), storedText(stored), acceptedText(field));
    return value;
}

}  // namespace tavrix::gesture
