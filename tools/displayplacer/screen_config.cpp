#include "tools/displayplacer/screen_config.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavrix::displayplacer {
namespace {

std::optional<int> integer(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<bool> boolean(const QString& text, const char* yes, const char* no)
{
    if (text == QLatin1String(yes))
        return true;
    if (text == QLatin1String(no))
        return false;
    return std::nullopt;
}

}  // namespace

std::variant<ScreenConfig, QString> parseScreenConfig(const QString& argument)
{
    static const QRegularExpression resolution(QStringLiteral("^(\\d+)x(\\d+)$"));
    static const QRegularExpression origin(QStringLiteral("^\\((-?\\d+),(-?\\d+)\\)$"));
    ScreenConfig config;
    bool hasId = false;
    for (const QString& field : argument.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype colon = field.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            return QStringLiteral("unrecognised field \"%1\"").arg(field);
        const QString key = field.left(colon), value = field.mid(colon + 1);
        bool ok = true;
        if (key == QLatin1String("id")) {
            config.id = value;
            hasId = !value.isEmpty();
        } else if (key == QLatin1String("res")) {
            const auto m = resolution.match(value);
            ok = m.hasMatch();
            if (ok)
                config.resolution = {m.captured(1).toInt(), m.captured(2).toInt()};
        } else if (key == QLatin1String("hz")) {
            config.hertz = integer(value);
            ok = config.hertz.has_value();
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
            ok = m.hasMatch();
            if (ok)
                config.origin = {m.captured(1).toInt(), m.captured(2).toInt()};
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
