#include "App/channel/module/http/client/http_error.h"

namespace tavrix::http {

const char* kindName(HttpErrorKind kind)
{
    switch (kind) {
    case HttpErrorKind::connectionTimeout:
        return "connectionTimeout";
    case HttpErrorKind::sendTimeout:
        return "sendTimeout";
    case HttpErrorKind::receiveTimeout:
        return "receiveTimeout";
    case HttpErrorKind::badCertificate:
        return "badCertificate";
    case HttpErrorKind::badResponse:
        return "badResponse";
    case HttpErrorKind::cancel:
        return "cancel";
    case HttpErrorKind::connectionError:
        return "connectionError";
    case HttpErrorKind::unknown:
        return "unknown";
    }
    return "unknown";
}

HttpError::HttpError(HttpErrorKind kind, QString message, HttpRequest request, std::optional<HttpResponse> response)
    : std::runtime_error(QStringLiteral("HttpError [%1]: %2").arg(kindName(kind), message).toStdString()),
      m_kind(kind),
      m_message(std::move(message)),
      m_request(std::move(request)),
      m_response(std::move(response))
{
}

}  // namespace tavrix::http
