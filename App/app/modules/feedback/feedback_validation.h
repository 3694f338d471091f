#pragma once
// The feedback form's rules for the description and the contact.

#include <QString>

namespace tavrix::feedback {

inline constexpr int kMaxFeedbackLength = 300;

// At least one ASCII letter or digit or CJK ideograph (U+4E00..U+9FA5)
// after trimming.
bool isValidFeedbackContent(const QString& text);
// A mainland-China mobile number (11 digits, 13..19 first) or an e-mail
// address with a dotted domain; the whole text must match.
bool isValidContact(const QString& text);

}  // namespace tavrix::feedback
