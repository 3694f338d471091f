#include "App/update/version_compare.h"

#include <QStringList>

namespace tavrix::update {

namespace {

struct Part {
    qulonglong number = 0;
    QString rest;
};

Part splitPart(const QString& text)
{
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    return {text.left(digits).toULongLong(), text.mid(digits)};
}

}  // namespace

int compareVersions(const QString& a, const QString& b)
{
    const QStringList left = a.trimmed().split('.');
    const QStringList right = b.trimmed().split('.');
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        const Part l = i < left.size() ? splitPart(left[i]) : Part{};
        const Part r = i < right.size() ? splitPart(right[i]) : Part{};
        if (l.number != r.number)
            return l.number < r.number ? -1 : 1;
        if (const int text = QString::compare(l.rest, r.rest); text != 0)
            return text < 0 ? -1 : 1;
    }
    return 0;
}

}  // namespace tavrix::update
