#include "App/api/http/http_api.h"

#include "App/api/http/feed_back_api.h"
#include "App/channel/module/http/client/http_api_client.h"
#include "App/utils/log.h"

namespace tavrix::api {

QCoro::Task<bool> HttpApi::feedback(FeedBackReq request, http::HttpApiClient* client)
{
    try {
        http::HttpApiClient& used = client ? *client : http::HttpApiClient::instance();
        const BaseResult result = co_await FeedBackApi(used).feedback(std::move(request));
        if (result.code == 200)
            co_return true;
        Log::e(QStringLiteral("feedback error code:%1 msg:%2")
                   .arg(result.code ? QString::number(*result.code) : QStringLiteral("null"),
                        result.msg.value_or(QStringLiteral("null"))));
        co_return false;
    } catch (const std::exception& error) {
        Log::e(QStringLiteral("反馈提交失败: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        Log::e(QStringLiteral("反馈提交失败: unknown error"));
    }
    co_return false;
}

}  // namespace tavrix::api
