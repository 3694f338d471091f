#include "App/channel/module/http/client/request_interceptor.h"

namespace tavrix::http {

QCoro::Task<HttpRequest> RequestInterceptor::onRequest(HttpRequest request)
{
    request.setHeader("version", m_appVersion.toUtf8());
    co_return request;
}

}  // namespace tavrix::http
