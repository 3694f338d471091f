#include "App/channel/module/http/client/response_interceptor.h"

#include "App/channel/module/http/client/http_api_client.h"
#include "App/core/detached_call.h"
#include "App/utils/code_encrypt.h"
#include "App/utils/log.h"
#include "App/utils/sp.h"

#include <QJsonObject>

#include <cmath>

namespace tavrix::http {

std::optional<int64_t> ResponseInterceptor::requestedServerTime(const HttpResponse& response)
{
    const QJsonObject body = response.data.toObject();
    const QJsonValue code = body.value("code");
    // Compared as a number: converting a code past the 64-bit range would be undefined.
    if (!code.isDouble() || std::trunc(code.toDouble()) != double(kResignCode))
        return std::nullopt;
    const QJsonValue msg = body.value("msg");
    bool ok = false;
    const int64_t time =
        msg.isString() ? msg.toString().trimmed().toLongLong(&ok) : QString::number(msg.toInteger()).toLongLong(&ok);
    if (!ok || time <= 0)
        return std::nullopt;
    return time;
}

QString ResponseInterceptor::signingText(const HttpRequest& request, int64_t serverTime)
{
    HttpRequest copy = request;
    copy.removeQueryValue("sign");
    copy.setQueryValue("timeMillis", QString::number(serverTime));
    return joinQuery(copy.queryParameters);
}

QCoro::Task<HttpResponse> ResponseInterceptor::onResponse(HttpResponse response)
{
    const std::optional<int64_t> serverTime = requestedServerTime(response);
    if (!serverTime)
        co_return response;
    if (response.request.resignCount >= kMaxConsecutiveResigns) {
        Log::w(QStringLiteral("code==6005 again after %1 re-signed requests; giving up").arg(kMaxConsecutiveResigns));
        co_return response;
    }

    const int64_t diff = *serverTime - m_client.scheduler().wallClock().toMSecsSinceEpoch();
    Log::i(QStringLiteral("response 更新服务器时间差：%1").arg(diff));
    startDetached(
        [](int64_t value) -> QCoro::Task<void> { co_await Sp::setInt(PrefKeys::serverTimeDiffer, value); }(diff),
        QStringLiteral("保存服务器时间差失败: "));

    HttpRequest again = response.request;
    const QByteArray sign = CodeEncrypt::rsaCodeEncrypt(signingText(again, *serverTime)).toBase64();
    again.setQueryValue("sign", QString::fromLatin1(sign));
    again.baseUrl.clear();
    again.path = response.request.baseAndPath();
    again.attempt = 0;
    again.resignCount = response.request.resignCount + 1;

    Log::i(QStringLiteral("code==6005 ResponseInterceptor retry"));
    try {
        co_return co_await m_client.fetch(std::move(again));
    } catch (const HttpError& error) {
        Log::e(QStringLiteral("code==6005 re-sent request failed: ") + QString::fromUtf8(error.what()));
        throw HttpError(error.kind(), error.message(), response.request, response);
    }
}

}  // namespace tavrix::http
