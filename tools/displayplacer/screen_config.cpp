/*
 * Turns one space-separated argument into a ScreenConfig, or into a message quoting the first
 * field that failed. Fields are taken from left to right, and the key decides how the value is
 * checked: a pattern for its shape and then a range, or a plain integer or two-word switch. A
 * value of the wrong shape clears ok and gets the shared "invalid value" message, while a
 * well-formed number beyond its limits returns at once with the range allowed. Whether an id was
 * given is judged only after the last field.
 */
#include "tools/displayplacer/screen_config.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavrix::displayplacer {
namespace {

// Sets no range of its own: negative numbers pass, and text that is no number or overflows int
// gives nullopt.
std::optional<int> integer(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A whole number in [low, high]; digits that do not fit are out of range
// too, never wrapped or read as zero.
std::optional<int> bounded(const QString& text, int low, int high)
{
    // Reading 64 bits keeps the cast below lossless: 3000000000 converts, then fails against high
    // instead of wrapping. Longer digit runs clear ok.
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return int(value);
}

// The match is exact and case-sensitive, so "True" gives nullopt.
std::optional<bool> boolean(const QString& text, const char* yes, const char* no)
{
    if (text == QLatin1String(yes))
        return true;
    if (text == QLatin1String(no))
        return false;
    return std::nullopt;
}

QString outOfRange(const QString& field, const QString& allowed)
{
    return QStringLiteral("value out of range in \"%1\" (%2)").arg(field, allowed);
}

}  // namespace

std::variant<ScreenConfig, QString> parseScreenConfig(const QString& argument)
{
    // Sizes take no sign but origins do, since a screen left of or above the main one has negative
    // coordinates: "(-1920,0)" matches, "-1920x1080" does not.
    static const QRegularExpression resolution(QStringLiteral("^(\\d+)x(\\d+)$"));
    static const QRegularExpression origin(QStringLiteral("^\\((-?\\d+),(-?\\d+)\\)$"));
    static const QRegularExpression rate(QStringLiteral("^\\d+(\\.\\d+)?$"));
    ScreenConfig config;
    bool hasId = false;
    for (const QString& field : argument.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Only the first colon separates, so a value may contain more of them. A field without a
        // colon, or starting with one, has no key and is refused.
        const qsizetype colon = field.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            return QStringLiteral("unrecognised field \"%1\"").arg(field);
        const QString key = field.left(colon), value = field.mid(colon + 1);
        bool ok = true;
        if (key == QLatin1String("id")) {
            config.id = value;
            // A bare "id:" counts as no id and ends in the message after the loop.
            hasId = !value.isEmpty();
        } else if (key == QLatin1String("res")) {
            const auto m = resolution.match(value);
            const auto width = m.hasMatch() ? bounded(m.captured(1), 1, kMaxDesktopExtent) : std::nullopt;
            const auto height = m.hasMatch() ? bounded(m.captured(2), 1, kMaxDesktopExtent) : std::nullopt;
            // "0x1080" has the right shape but a width below 1, so it gets the range message;
            // "wide" does not match and falls to the general one.
            if (m.hasMatch() && (!width || !height))
                return outOfRange(field, QStringLiteral("a width and height from 1 to %1").arg(kMaxDesktopExtent));
            ok = m.hasMatch();
            if (ok)
                config.resolution = {*width, *height};
        } else if (key == QLatin1String("hz")) {
            ok = rate.match(value).hasMatch();
            if (ok) {
                config.hertz = value.toDouble();
                config.hertzExact = value.contains(QLatin1Char('.'));
            }
            // A digit run too long for a double converts to infinity, which fails here too.
            if (ok && !(*config.hertz <= kMaxHertz))
                return outOfRange(field, QStringLiteral("a rate up to %1").arg(kMaxHertz));
        } else if (key == QLatin1String("color_depth")) {
            config.colorDepth = integer(value);
            ok = config.colorDepth.has_value();
        } else if (key == QLatin1String("enabled")) {
            config.enabled = boolean(value, "true", "false");
            ok = config.enabled.has_value();
        } else if (key == QLatin1String("scaling")) {
            config.scaling = boolean(value, "on", "off");
            ok = config.scaling.has_value();
        } else if (key == QLatin1String("origin")) {
            const auto m = origin.match(value);
            const auto x = m.hasMatch() ? bounded(m.captured(1), -kMaxDesktopExtent, kMaxDesktopExtent) : std::nullopt;
            const auto y = m.hasMatch() ? bounded(m.captured(2), -kMaxDesktopExtent, kMaxDesktopExtent) : std::nullopt;
            if (m.hasMatch() && (!x || !y))
                return outOfRange(field, QStringLiteral("coordinates from -%1 to %1").arg(kMaxDesktopExtent));
            ok = m.hasMatch();
            if (ok)
                config.origin = {*x, *y};
        } else if (key == QLatin1String("degree")) {
            config.degree = integer(value);
            ok = config.degree.has_value();
        } else {
            return QStringLiteral("unrecognised field \"%1\"").arg(field);
        }
        if (!ok)
            return QStringLiteral("invalid value in \"%1\"").arg(field);
    }
    if (!hasId)
        return QStringLiteral("a screen configuration needs id:<screen id>");
    return config;
}

}  // namespace tavrix::displayplacer
