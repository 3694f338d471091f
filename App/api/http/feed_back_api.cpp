#include "App/api/http/feed_back_api.h"

#include "App/channel/module/http/client/http_api_client.h"
#include "App/global/global.h"

namespace tavrix::api {

QCoro::Task<BaseResult> FeedBackApi::feedback(FeedBackReq request)
{
    http::HttpRequest call;
    call.method = "POST";
    call.path = Global::api() + kFeedbackPath;
    call.body = request.toJson();
    call.setHeader("Content-Type", "application/json");
    const http::HttpResponse response = co_await m_client.fetch(std::move(call));
    co_return BaseResult::fromJson(response.data);
}

}  // namespace tavrix::api
