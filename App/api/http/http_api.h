#pragma once
// The application's service calls as plain outcomes: they never throw.

#include "App/api/http/feed_back_req.h"

#include <QCoro/QCoroTask>

namespace tavrix::http {
class HttpApiClient;
}

namespace tavrix::api {

class HttpApi {
public:
    // True when the service answered code 200. Every other answer and every
    // failure is logged and gives false. Uses the process's client unless
    // one is given.
    static QCoro::Task<bool> feedback(FeedBackReq request, http::HttpApiClient* client = nullptr);
};

}  // namespace tavrix::api
