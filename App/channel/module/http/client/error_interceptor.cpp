#include "App/channel/module/http/client/error_interceptor.h"

#include "App/utils/log.h"

namespace tavrix::http {

QString ErrorInterceptor::describe(const HttpError& error)
{
    switch (error.kind()) {
    case HttpErrorKind::connectionTimeout:
    case HttpErrorKind::sendTimeout:
    case HttpErrorKind::receiveTimeout:
        return QStringLiteral("网络超时错误");
    case HttpErrorKind::badCertificate:
        return QStringLiteral("证书验证错误");
    case HttpErrorKind::badResponse:
        return QStringLiteral("服务器响应错误: %1").arg(error.statusCode());
    case HttpErrorKind::cancel:
        return QStringLiteral("请求被取消");
    case HttpErrorKind::connectionError:
        return QStringLiteral("网络连接错误");
    case HttpErrorKind::unknown:
        break;
    }
    return QStringLiteral("未知网络错误");
}

QCoro::Task<std::optional<HttpResponse>> ErrorInterceptor::onError(HttpError error)
{
    Log::e(QStringLiteral("HTTP Error: %1 - %2").arg(kindName(error.kind()), error.message()));
    Log::e(describe(error));
    co_return std::nullopt;
}

}  // namespace tavrix::http
