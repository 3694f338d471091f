#pragma once
// One HTTP call as the interceptors see and change it.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

namespace tavrix::http {

struct HttpRequest {
    QByteArray method = "GET";
    // Prefix of a relative path; an absolute path replaces it.
    QString baseUrl;
    QString path;
    // Query parameters in their order.
    QList<QPair<QString, QString>> queryParameters;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Retries already made for this call.
    int attempt = 0;
    // Consecutive re-signed re-sends that led to this request.
    int resignCount = 0;

    // baseUrl + path (or the absolute path), without the query.
    QString baseAndPath() const;
    // The address sent: baseAndPath with the query, each value percent-encoded.
    QUrl url() const;

    std::optional<QString> queryValue(const QString& key) const;
    // Replaces the value of key in place, or appends the entry.
    void setQueryValue(const QString& key, const QString& value);
    void removeQueryValue(const QString& key);
    // Replaces every header of that name with one entry.
    void setHeader(const QByteArray& name, const QByteArray& value);
    QByteArray header(const QByteArray& name) const;
};

// "k=v&k2=v2" of the given entries, as they are (not encoded).
QString joinQuery(const QList<QPair<QString, QString>>& entries);

}  // namespace tavrix::http
