#include "App/display_tool/display_placer_text.h"

#include <QStringList>

#include <cmath>

namespace tavrix::display_tool {
namespace {

const QString kPersistent = QStringLiteral("Persistent screen id:");
const QString kContextual = QStringLiteral("Contextual screen id:");

// The text after the first ':' up to the next ':' (or the end), trimmed.
QString fieldValue(const QString& line)
{
    const qsizetype start = line.indexOf(QLatin1Char(':'));
    if (start < 0)
        return {};
    const qsizetype end = line.indexOf(QLatin1Char(':'), start + 1);
    return line.mid(start + 1, end < 0 ? -1 : end - start - 1).trimmed();
}

std::optional<int64_t> integer(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    return ok ? std::optional<int64_t>(value) : std::nullopt;
}

void setField(DisplayPlacerConfig& config, const QString& line)
{
    const QString value = fieldValue(line);
    if (line.startsWith(kContextual)) {
        config.contextualId = integer(value);
    } else if (line.startsWith(QLatin1String("Serial screen id:"))) {
        config.serialId = value;
    } else if (line.startsWith(QLatin1String("Resolution:"))) {
        config.resolution = value;
    } else if (line.startsWith(QLatin1String("Hertz:"))) {
        config.hertz = integer(value);
    } else if (line.startsWith(QLatin1String("Color Depth:"))) {
        config.colorDepth = integer(value);
    } else if (line.startsWith(QLatin1String("Scaling:"))) {
        config.scaling = value;
    } else if (line.startsWith(QLatin1String("Origin:"))) {
        const qsizetype open = value.indexOf(QLatin1Char('('));
        const qsizetype close = value.indexOf(QLatin1Char(')'));
        config.origin = open >= 0 && close >= 0 && close > open ? value.mid(open, close - open + 1) : value;
    } else if (line.startsWith(QLatin1String("Rotation:"))) {
        config.rotation = integer(value.section(QLatin1Char(' '), 0, 0));
    } else if (line.startsWith(QLatin1String("Enabled:"))) {
        config.enabled = value == QLatin1String("true");
    }
}

bool matches(const std::optional<DisplayPlacerConfig>& block, int64_t displayId)
{
    return block && block->contextualId == displayId;
}

QString onOff(bool value)
{
    return value ? QStringLiteral("on") : QStringLiteral("off");
}

QString trueFalse(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

std::optional<DisplayPlacerConfig> parseDisplayPlacerOutput(const QString& output, int64_t displayId,
                                                            void (*log)(const QString&))
{
    std::optional<DisplayPlacerConfig> block;
    for (const QString& rawLine : output.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(kPersistent)) {
            if (matches(block, displayId))
                return block;
            QString id = fieldValue(line);
            if (id.contains(QLatin1String(" - "))) {
                const QString cleaned = id.section(QLatin1String(" - "), 0, 0).trimmed();
                if (log)
                    log(QStringLiteral("🧹 清理 Persistent screen id: ") + id + QStringLiteral(" -> ") + cleaned);
                id = cleaned;
            }
            block = DisplayPlacerConfig{};
            block->persistentId = id;
        } else if (block) {
            setField(*block, line);
        }
    }
    return matches(block, displayId) ? block : std::nullopt;
}

std::optional<bool> resolutionScalingInListing(const QString& output, int64_t displayId, int64_t width, int64_t height)
{
    const QString target = kContextual + QLatin1Char(' ') + QString::number(displayId);
    const QString size = QString::number(width) + QLatin1Char('x') + QString::number(height);
    bool inTarget = false;
    bool found = false;
    for (const QString& rawLine : output.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (!inTarget) {
            // The id must end there: "…id: 1" does not mark display 12.
            const qsizetype at = line.indexOf(target);
            inTarget = at >= 0 && (at + target.size() == line.size() || !line.at(at + target.size()).isDigit());
            continue;
        }
        if (line.contains(size)) {
            found = true;
            const QString lower = line.toLower();
            if (lower.contains(QLatin1String("scaling:on")) || lower.contains(QLatin1String("scaled")))
                return true;
        }
        if (line.startsWith(kPersistent) || line.startsWith(kContextual))
            break;
    }
    if (!found)
        return std::nullopt;
    return false;
}

QString buildResolutionCommand(const DisplayPlacerConfig& config, int64_t width, int64_t height, bool scalingSupported,
                               double refreshRate)
{
    return QStringList{
        QStringLiteral("id:") + config.persistentId,
        QStringLiteral("res:%1x%2").arg(width).arg(height),
        QStringLiteral("hz:%1").arg(std::lround(refreshRate)),
        QStringLiteral("color_depth:%1").arg(config.colorDepth.value_or(8)),
        QStringLiteral("enabled:") + trueFalse(config.enabled.value_or(true)),
        QStringLiteral("scaling:") + onOff(scalingSupported),
        QStringLiteral("origin:") + config.origin.value_or(QStringLiteral("(0,0)")),
        QStringLiteral("degree:%1").arg(config.rotation.value_or(0)),
    }
        .join(QLatin1Char(' '));
}

QString buildRotationCommand(const DisplayPlacerConfig& config, int64_t rotation)
{
    return QStringList{
        QStringLiteral("id:") + config.persistentId,
        QStringLiteral("res:") + config.resolution.value_or(QStringLiteral("1920x1080")),
        QStringLiteral("hz:%1").arg(config.hertz.value_or(60)),
        QStringLiteral("color_depth:%1").arg(config.colorDepth.value_or(8)),
        QStringLiteral("enabled:") + trueFalse(config.enabled.value_or(true)),
        QStringLiteral("scaling:") + config.scaling.value_or(QStringLiteral("on")),
        QStringLiteral("origin:") + config.origin.value_or(QStringLiteral("(0,0)")),
        QStringLiteral("degree:%1").arg(rotation),
    }
        .join(QLatin1Char(' '));
}

}  // namespace tavrix::display_tool
