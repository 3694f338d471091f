#pragma once
// The feedback service's calls.

#include "App/api/http/base_result.h"
#include "App/api/http/feed_back_req.h"

#include <QCoro/QCoroTask>

namespace tavrix::http {
class HttpApiClient;
}

namespace tavrix::api {

class FeedBackApi {
public:
    static constexpr const char* kFeedbackPath = "/device/sendProblem";

    explicit FeedBackApi(http::HttpApiClient& client) : m_client(client) { }

    // POST of the request as JSON to the service address + "/device/sendProblem".
    // Throws what the client throws.
    QCoro::Task<BaseResult> feedback(FeedBackReq request);

private:
    http::HttpApiClient& m_client;
};

}  // namespace tavrix::api
