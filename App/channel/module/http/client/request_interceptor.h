#pragma once
// Adds the header "version" with the application version to every request.

#include "App/channel/module/http/client/http_interceptor.h"

namespace tavrix::http {

class RequestInterceptor : public HttpInterceptor {
public:
    explicit RequestInterceptor(QString appVersion) : m_appVersion(std::move(appVersion)) { }
    QCoro::Task<HttpRequest> onRequest(HttpRequest request) override;

private:
    QString m_appVersion;
};

}  // namespace tavrix::http
