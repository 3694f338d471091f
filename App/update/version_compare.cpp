#include "App/update/version_compare.h"

#include <QStringList>

namespace tavrix::update {

namespace {

struct Version {
    QStringList release;     // "1", "2", "0"
    QStringList preRelease;  // empty for a release
};

Version parse(const QString& text)
{
    QString rest = text.trimmed();
    if (rest.startsWith(QLatin1Char('v'), Qt::CaseInsensitive) && rest.size() > 1 && rest[1].isDigit())
        rest.remove(0, 1);
    rest = rest.section(QLatin1Char('+'), 0, 0);
    const qsizetype dash = rest.indexOf(QLatin1Char('-'));
    Version version;
    version.release = rest.left(dash < 0 ? rest.size() : dash).split(QLatin1Char('.'));
    if (dash >= 0)
        version.preRelease = rest.mid(dash + 1).split(QLatin1Char('.'));
    return version;
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// Two runs of digits by value, whatever their length.
int compareDigits(QString a, QString b)
{
    while (a.size() > 1 && a.startsWith(QLatin1Char('0')))
        a.remove(0, 1);
    while (b.size() > 1 && b.startsWith(QLatin1Char('0')))
        b.remove(0, 1);
    if (a.isEmpty() || b.isEmpty())
        return sign(int(!a.isEmpty() && a != QLatin1String("0")) - int(!b.isEmpty() && b != QLatin1String("0")));
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return sign(QString::compare(a, b));
}

qsizetype leadingDigits(const QString& text)
{
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    return digits;
}

// A release part: its leading number, then the rest as text.
int compareReleasePart(const QString& a, const QString& b)
{
    const qsizetype da = leadingDigits(a), db = leadingDigits(b);
    if (const int number = compareDigits(a.left(da), b.left(db)); number != 0)
        return number;
    return sign(QString::compare(a.mid(da), b.mid(db)));
}

// A pre-release identifier: numbers below words.
int compareIdentifier(const QString& a, const QString& b)
{
    const bool numberA = !a.isEmpty() && leadingDigits(a) == a.size();
    const bool numberB = !b.isEmpty() && leadingDigits(b) == b.size();
    if (numberA && numberB)
        return compareDigits(a, b);
    if (numberA != numberB)
        return numberA ? -1 : 1;
    return sign(QString::compare(a, b));
}

}  // namespace

int compareVersions(const QString& a, const QString& b)
{
    const Version left = parse(a), right = parse(b);
    const qsizetype count = std::max(left.release.size(), right.release.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QString l = i < left.release.size() ? left.release[i] : QString();
        const QString r = i < right.release.size() ? right.release[i] : QString();
        if (const int part = compareReleasePart(l, r); part != 0)
            return part;
    }
    // A release is newer than any of its pre-releases.
    if (left.preRelease.isEmpty() || right.preRelease.isEmpty())
        return sign(int(left.preRelease.isEmpty()) - int(right.preRelease.isEmpty()));
    const qsizetype identifiers = std::min(left.preRelease.size(), right.preRelease.size());
    for (qsizetype i = 0; i < identifiers; ++i)
        if (const int identifier = compareIdentifier(left.preRelease[i], right.preRelease[i]); identifier != 0)
            return identifier;
    return sign(int(left.preRelease.size() - right.preRelease.size()));
}

}  // namespace tavrix::update
