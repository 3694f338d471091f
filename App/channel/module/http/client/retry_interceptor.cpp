#include "App/channel/module/http/client/retry_interceptor.h"

#include "App/channel/module/http/client/http_api_client.h"
#include "App/utils/log.h"

namespace tavrix::http {

QCoro::Task<std::optional<HttpResponse>> RetryInterceptor::onError(HttpError error)
{
    const int attempt = error.request().attempt;
    if (attempt >= m_policy.maxRetries || !RetryPolicy::isRetryable(error))
        co_return std::nullopt;
    const int64_t wait = m_policy.delayBefore(attempt);
    Log::w(QStringLiteral("HTTP retry %1/%2 in %3 ms: %4")
               .arg(attempt + 1)
               .arg(m_policy.maxRetries)
               .arg(wait)
               .arg(error.request().baseAndPath()));
    HttpRequest again = error.request();
    again.attempt = attempt + 1;
    co_await m_client.scheduler().delay(wait);
    co_return co_await m_client.fetch(std::move(again));
}

}  // namespace tavrix::http
