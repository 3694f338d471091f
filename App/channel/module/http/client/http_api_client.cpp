#include "App/channel/module/http/client/http_api_client.h"

#include "App/channel/module/http/client/error_interceptor.h"
#include "App/channel/module/http/client/request_interceptor.h"
#include "App/channel/module/http/client/response_interceptor.h"
#include "App/channel/module/http/client/retry_interceptor.h"
#include "App/utils/device_utils.h"

#include "App/utils/reply_ptr.h"
#include "App/utils/reply_timeouts.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

#include <stdexcept>

namespace tavrix::http {

namespace {

std::unique_ptr<HttpApiClient> g_owned;
HttpApiClient* g_instance = nullptr;

HttpErrorKind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::OperationCanceledError:
        return HttpErrorKind::cancel;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpErrorKind::badCertificate;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return HttpErrorKind::connectionError;
    case QNetworkReply::TimeoutError:
        return HttpErrorKind::receiveTimeout;
    default:
        return HttpErrorKind::unknown;
    }
}

}  // namespace

HttpApiClient::HttpApiClient(Scheduler& scheduler, HttpClientOptions options)
    : m_scheduler(scheduler), m_options(std::move(options))
{
}

QNetworkAccessManager& HttpApiClient::network()
{
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
        m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return *m_network;
}

HttpApiClient::~HttpApiClient()
{
    if (g_instance == this)
        g_instance = nullptr;
}

void HttpApiClient::installStandardInterceptors(const QString& appVersion)
{
    addInterceptor(std::make_unique<ErrorInterceptor>());
    addInterceptor(std::make_unique<RequestInterceptor>(appVersion));
    addInterceptor(std::make_unique<ResponseInterceptor>(*this));
    addInterceptor(std::make_unique<RetryInterceptor>(*this, m_options.retry));
}

void HttpApiClient::addInterceptor(std::unique_ptr<HttpInterceptor> interceptor)
{
    m_interceptors.push_back(std::move(interceptor));
}

QCoro::Task<HttpResponse> HttpApiClient::fetch(HttpRequest request)
{
    for (auto& interceptor : m_interceptors)
        request = co_await interceptor->onRequest(std::move(request));

    std::optional<HttpError> failure;
    HttpResponse response;
    try {
        response = co_await send(request);
    } catch (const HttpError& error) {
        failure = error;
    }
    if (!failure) {
        for (auto& interceptor : m_interceptors)
            response = co_await interceptor->onResponse(std::move(response));
        co_return response;
    }
    for (auto& interceptor : m_interceptors) {
        std::optional<HttpResponse> resolved = co_await interceptor->onError(*failure);
        if (resolved)
            co_return std::move(*resolved);
    }
    throw *failure;
}

QCoro::Task<HttpResponse> HttpApiClient::send(HttpRequest request)
{
    QNetworkRequest networkRequest(request.url());
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    if (!request.body.isEmpty() && networkRequest.header(QNetworkRequest::ContentTypeHeader).isNull())
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    networkRequest.setRawHeader("Accept", "application/json");

    ReplyPtr reply(network().sendCustomRequest(networkRequest, request.method, request.body));
    QNetworkReply* raw = reply.get();

    ReplyTimeouts timeouts(m_scheduler, raw, {m_options.connectTimeoutMs, m_options.receiveTimeoutMs, 0});
    co_await raw;
    const ReplyTimeouts::Expired timedOut = timeouts.expired();

    HttpResponse response;
    response.request = request;
    if (raw->isOpen())
        response.body = raw->readAll();
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    response.statusCode = status.isValid() ? status.toInt() : 0;

    if (timedOut != ReplyTimeouts::Expired::none) {
        const HttpErrorKind kind = timedOut == ReplyTimeouts::Expired::connecting ? HttpErrorKind::connectionTimeout
                                                                                  : HttpErrorKind::receiveTimeout;
        throw HttpError(kind, QStringLiteral("The request timed out while %1").arg(ReplyTimeouts::describe(timedOut)),
                        request);
    }
    if (response.statusCode != 0 && (response.statusCode < 200 || response.statusCode > 299)) {
        response.data = QJsonDocument::fromJson(response.body).object();
        throw HttpError(HttpErrorKind::badResponse,
                        QStringLiteral("The server answered with status %1").arg(response.statusCode), request,
                        response);
    }
    if (raw->error() != QNetworkReply::NoError)
        throw HttpError(kindOf(raw->error()), raw->errorString(), request);

    if (!response.body.trimmed().isEmpty()) {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(response.body, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            throw HttpError(HttpErrorKind::unknown,
                            QStringLiteral("FormatException: the answer is not JSON (%1 at offset %2)")
                                .arg(parseError.errorString())
                                .arg(parseError.offset),
                            request, response);
        }
        response.data = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    }
    co_return response;
}

QCoro::Task<void> HttpApiClient::init()
{
    const QString version = co_await DeviceUtils::getPackInfo();
    g_owned = std::make_unique<HttpApiClient>(Scheduler::instance());
    g_owned->installStandardInterceptors(version);
    g_instance = g_owned.get();
}

HttpApiClient& HttpApiClient::instance()
{
    if (!g_instance)
        throw std::logic_error("The HTTP client is not initialised");
    return *g_instance;
}

void HttpApiClient::setInstance(HttpApiClient* client)
{
    g_instance = client;
}

}  // namespace tavrix::http
