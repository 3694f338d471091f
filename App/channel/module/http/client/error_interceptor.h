#pragma once
// Logs every failed call by kind and passes the error on unchanged.

#include "App/channel/module/http/client/http_interceptor.h"

namespace tavrix::http {

class ErrorInterceptor : public HttpInterceptor {
public:
    QCoro::Task<std::optional<HttpResponse>> onError(HttpError error) override;

    // The log line naming the kind ("网络超时错误", ...).
    static QString describe(const HttpError& error);
};

}  // namespace tavrix::http
