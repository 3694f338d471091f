#pragma once
// The service's server-time re-sign: an answer with "code" 6005 and a
// positive millisecond time in "msg" means the request must be signed with
// that time. The interceptor records the clock difference, signs
// "timeMillis=<time>" (joined with the request's other query entries) with
// the service's RSA key and sends the request once more through the client.
// At most kMaxConsecutiveResigns re-sends follow each other; after that the
// 6005 answer is passed on, so a service that always asks cannot make the
// client loop.

#include "App/channel/module/http/client/http_interceptor.h"

namespace tavrix::http {

class HttpApiClient;

class ResponseInterceptor : public HttpInterceptor {
public:
    static constexpr int kResignCode = 6005;
    static constexpr int kMaxConsecutiveResigns = 3;

    explicit ResponseInterceptor(HttpApiClient& client) : m_client(client) { }
    QCoro::Task<HttpResponse> onResponse(HttpResponse response) override;

    // The server time an answer asks to sign with; nullopt when it asks for
    // nothing (no 6005, or no positive time in "msg").
    static std::optional<int64_t> requestedServerTime(const HttpResponse& response);
    // The text that is signed: the query without "sign", "timeMillis" set.
    static QString signingText(const HttpRequest& request, int64_t serverTime);

private:
    HttpApiClient& m_client;
};

}  // namespace tavrix::http
