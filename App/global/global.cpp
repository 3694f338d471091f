#include "App/global/global.h"

#include "App/utils/log.h"
#include "App/utils/preferences_store.h"

#include <QHostAddress>
#include <QUrl>

namespace tavrix {

namespace {

std::optional<QString> g_override;

// Plain http only to this machine (a local stand-in of the service): nothing
// leaves it unencrypted.
bool isLoopback(const QUrl& url)
{
    const QHostAddress address(url.host());
    return url.host() == "localhost" || (!address.isNull() && address.isLoopback());
}

bool isPlainOrigin(const QUrl& url)
{
    const bool scheme = url.scheme() == "https" || (url.scheme() == "http" && isLoopback(url));
    return url.isValid() && scheme && !url.host().isEmpty() && url.userInfo().isEmpty()
        && (url.path().isEmpty() || url.path() == "/") && !url.hasQuery() && !url.hasFragment();
}

// The origin stored under `key`, or `fallback` when none or not a plain
// https://host address (http://localhost or a loopback address too).
QString configuredOrigin(const char* key, const char* fallback)
{
    const std::optional<QString> stored = PreferencesStore::shared().getString(key);
    if (!stored)
        return fallback;
    const QUrl url(*stored, QUrl::StrictMode);
    if (!isPlainOrigin(url)) {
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
