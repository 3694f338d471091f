#include "App/app/modules/feedback/feedback_validation.h"

#include <QRegularExpression>

namespace tavrix::feedback {

bool isValidFeedbackContent(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    static const QRegularExpression meaningful(QStringLiteral("[a-zA-Z0-9\\x{4e00}-\\x{9fa5}]"));
    return meaningful.match(trimmed).hasMatch();
}

bool isValidContact(const QString& text)
{
    // Whole-text matches: anchoredPattern, because "$" would also accept a
    // trailing newline.
    static const QRegularExpression phone(QRegularExpression::anchoredPattern(QStringLiteral("1[3-9]\\d{9}")));
    static const QRegularExpression email(
        QRegularExpression::anchoredPattern(QStringLiteral("[\\w.-]+@([\\w-]+\\.)+[\\w-]{2,4}")));
    return phone.match(text).hasMatch() || email.match(text).hasMatch();
}

}  // namespace tavrix::feedback
