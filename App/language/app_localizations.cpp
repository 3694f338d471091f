#include "App/language/app_localizations.h"

namespace tavrix::AppLocalizations {

QString currentVersion(const QString& version)
{
    return qtTrId("current_version") + version;
}

QString softwareVersion(const QString& version)
{
    return qtTrId("software_version") + version;
}

QString feedbackContentTooLongMessage(int /*max*/)
{
    return qtTrId("feedback_content_too_long_message");
}

}  // namespace tavrix::AppLocalizations
