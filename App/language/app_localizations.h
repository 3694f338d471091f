#pragma once
// The texts that take an argument. Every other text is read by its key with
// qtTrId (C++) or qsTrId (QML) from the translators of LanguageSwitch.

#include <QString>

namespace tavrix::AppLocalizations {

// "Current Version: " followed by the version.
QString currentVersion(const QString& version);
// "Software Version: " followed by the version.
QString softwareVersion(const QString& version);
// The texts already name the limit of 300 characters; `max` is not shown.
QString feedbackContentTooLongMessage(int max);

}  // namespace tavrix::AppLocalizations
