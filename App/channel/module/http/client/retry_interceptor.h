#pragma once
// Tries a failed call again, through the whole client, when the policy says
// its failure is worth it, after the policy's wait on the client's scheduler.

#include "App/channel/module/http/client/http_interceptor.h"
#include "App/channel/module/http/client/retry_policy.h"

namespace tavrix::http {

class HttpApiClient;

class RetryInterceptor : public HttpInterceptor {
public:
    RetryInterceptor(HttpApiClient& client, RetryPolicy policy) : m_client(client), m_policy(std::move(policy)) { }
    QCoro::Task<std::optional<HttpResponse>> onError(HttpError error) override;

private:
    HttpApiClient& m_client;
    RetryPolicy m_policy;
};

}  // namespace tavrix::http
