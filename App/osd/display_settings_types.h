#pragma once
// The monitor's enumerated OSD settings. A member's position is its index,
// the number the preferences store keeps.

#include <QMetaEnum>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace tavrix::display {
Q_NAMESPACE

enum class SceneMode { standard, text, game, movie, lowLatency, pcm };
Q_ENUM_NS(SceneMode)

enum class ColorMode { srgb, warm, cool, custom };
Q_ENUM_NS(ColorMode)

enum class AspectRatioType { widescreen, fourThree, sixteenNine };
Q_ENUM_NS(AspectRatioType)

// `auto` is a C++ keyword; the member is spelled auto_ and named "auto".
enum class HDRMode { auto_, hdr2084, off };
Q_ENUM_NS(HDRMode)

enum class DCRMode { on, off };
Q_ENUM_NS(DCRMode)

enum class GravitySensor { on, off };
Q_ENUM_NS(GravitySensor)

// The member's name: "standard", "lowLatency", "auto".
template <typename E>
QString memberName(E value)
{
    QString name = QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(static_cast<int>(value)));
    if (name.endsWith(QLatin1Char('_')))
        name.chop(1);
    return name;
}

// The text form used in log lines: "SceneMode.standard".
template <typename E>
QString enumText(E value)
{
    return QString::fromLatin1(QMetaEnum::fromType<E>().enumName()) + QLatin1Char('.') + memberName(value);
}

template <typename E>
int memberCount()
{
    return QMetaEnum::fromType<E>().keyCount();
}

template <typename E>
int indexOf(E value)
{
    return static_cast<int>(value);
}

// The member at a stored index; none outside 0..count-1.
template <typename E>
std::optional<E> fromIndex(int64_t index)
{
    if (index < 0 || index >= memberCount<E>())
        return std::nullopt;
    return static_cast<E>(index);
}

template <typename E>
std::optional<E> fromMemberName(const QString& name)
{
    for (int i = 0; i < memberCount<E>(); ++i) {
        if (memberName(static_cast<E>(i)) == name)
            return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace tavrix::display
