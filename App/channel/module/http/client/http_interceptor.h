#pragma once
// A step every call of the HTTP client passes through. Requests go through
// the interceptors in order before sending; answers through onResponse in
// order; failures through onError in order, where an interceptor may
// resolve the call with a response (a retry) instead of passing the error on.
// Throwing an HttpError from onResponse fails the call.

#include "App/channel/module/http/client/http_error.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tavrix::http {

class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;
    virtual QCoro::Task<HttpRequest> onRequest(HttpRequest request) { co_return request; }
    virtual QCoro::Task<HttpResponse> onResponse(HttpResponse response) { co_return response; }
    // nullopt passes the error on.
    virtual QCoro::Task<std::optional<HttpResponse>> onError(HttpError error) { co_return std::nullopt; }
};

}  // namespace tavrix::http
