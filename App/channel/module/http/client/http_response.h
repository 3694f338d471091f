#pragma once
// An HTTP answer with its body read as JSON, and the request it answers.

#include "App/channel/module/http/client/http_request.h"

#include <QJsonValue>

namespace tavrix::http {

struct HttpResponse {
    int statusCode = 0;
    QByteArray body;
    // The body as JSON; null for an empty body.
    QJsonValue data;
    HttpRequest request;
};

}  // namespace tavrix::http
