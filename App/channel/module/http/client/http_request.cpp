#include "App/channel/module/http/client/http_request.h"

#include <QStringList>

namespace tavrix::http {

QString HttpRequest::baseAndPath() const
{
    if (!QUrl(path).isRelative())
        return path;
    return baseUrl + path;
}

QUrl HttpRequest::url() const
{
    QUrl url(baseAndPath());
    if (queryParameters.isEmpty())
        return url;
    QStringList parts;
    for (const auto& [key, value] : queryParameters)
        parts << QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    url.setQuery(parts.join('&'), QUrl::StrictMode);
    return url;
}

std::optional<QString> HttpRequest::queryValue(const QString& key) const
{
    for (const auto& [k, v] : queryParameters) {
        if (k == key)
            return v;
    }
    return std::nullopt;
}

void HttpRequest::setQueryValue(const QString& key, const QString& value)
{
    for (auto& entry : queryParameters) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    queryParameters.append({key, value});
}

void HttpRequest::removeQueryValue(const QString& key)
{
    queryParameters.removeIf([&](const auto& entry) { return entry.first == key; });
}

void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value)
{
    headers.removeIf([&](const auto& entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
}

QByteArray HttpRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString joinQuery(const QList<QPair<QString, QString>>& entries)
{
    QStringList parts;
    for (const auto& [key, value] : entries)
        parts << key + '=' + value;
    return parts.join('&');
}

}  // namespace tavrix::http
