#pragma once
// A failed HTTP call: what kind of failure, its message, the request, and
// the response when the server answered.

#include "App/channel/module/http/client/http_response.h"

#include <optional>
#include <stdexcept>

namespace tavrix::http {

enum class HttpErrorKind {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    badResponse,
    cancel,
    connectionError,
    unknown,
};

const char* kindName(HttpErrorKind kind);

class HttpError : public std::runtime_error {
public:
    HttpError(HttpErrorKind kind, QString message, HttpRequest request, std::optional<HttpResponse> response = {});

    HttpErrorKind kind() const { return m_kind; }
    const QString& message() const { return m_message; }
    const HttpRequest& request() const { return m_request; }
    const std::optional<HttpResponse>& response() const { return m_response; }
    // The HTTP status of the answer; 0 when there was none.
    int statusCode() const { return m_response ? m_response->statusCode : 0; }

private:
    HttpErrorKind m_kind;
    QString m_message;
    HttpRequest m_request;
    std::optional<HttpResponse> m_response;
};

}  // namespace tavrix::http
