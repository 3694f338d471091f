#include "App/global/global.h"

#include "App/utils/log.h"
#include "App/utils/preferences_store.h"

#include <QUrl>

namespace tavrix {

namespace {

std::optional<QString> g_override;

bool isPlainHttpsOrigin(const QUrl& url)
{
    return url.isValid() && url.scheme() == "https" && !url.host().isEmpty() && url.userInfo().isEmpty()
        && (url.path().isEmpty() || url.path() == "/") && !url.hasQuery() && !url.hasFragment();
}

// The origin stored under `key`, or `fallback` when none or not a plain
// https://host address.
QString configuredOrigin(const char* key, const char* fallback)
{
    const std::optional<QString> stored = PreferencesStore::shared().getString(key);
    if (!stored)
        return fallback;
    const QUrl url(*stored, QUrl::StrictMode);
    if (!isPlainHttpsOrigin(url)) {
        const QString message =
            QString("Preference \"%1\" is not an https://host address (\"%2\"); using %3").arg(key, *stored, fallback);
        qWarning().noquote() << message;
        Log::w(message);
        return fallback;
    }
    return url.toString(QUrl::RemovePath | QUrl::StripTrailingSlash);
}

}  // namespace

QString Global::api()
{
    if (g_override)
        return *g_override;
    return configuredOrigin(kApiOriginKey, kDefaultApiOrigin) + kApiPath;
}

QString Global::updateFeedUrl()
{
    return configuredOrigin(kUpdateOriginKey, kDefaultUpdateOrigin) + kUpdateFeedPath;
}

void Global::setApi(std::optional<QString> baseUrl)
{
    g_override = std::move(baseUrl);
}

}  // namespace tavrix
