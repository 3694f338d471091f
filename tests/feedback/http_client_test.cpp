// Retries, timeouts and error paths of the HTTP client and the feedback call,
// against the local feedback service.

#include "App/api/http/http_api.h"
#include "App/channel/module/http/client/error_interceptor.h"
#include "App/channel/module/http/client/retry_policy.h"
#include "App/global/global.h"
#include "tests/feedback/http_rig.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tavrix;
using namespace tavrix::http;
using tavrix::api::FeedBackReq;
using tavrix::api::HttpApi;
using tavrix::feedbackservice::Answer;

namespace {

FeedBackReq sampleRequest()
{
    return FeedBackReq{"The touch stops after sleep", "1.0.0", std::nullopt, "6.1.0-18-amd64"};
}

using FeedbackHttp = tavrix::test::HttpRig;

}  // namespace

TEST_F(FeedbackHttp, UnavailableThreeTimesThenSucceedsAfterOneThreeAndFiveSeconds)
{
    service.setScript({Answer::unavailable, Answer::unavailable, Answer::unavailable});
    std::optional<bool> sent;
    start(HttpApi::feedback(sampleRequest(), client.get()), sent);

    expectWaitThenAdvance(1, 1000);
    expectWaitThenAdvance(2, 3000);
    expectWaitThenAdvance(3, 5000);
    ASSERT_TRUE(pumpUntil([&] { return sent.has_value(); }));
    EXPECT_TRUE(*sent);
    EXPECT_EQ(receivedAt, (QList<int64_t>{0, 1000, 4000, 9000}));
    for (const auto& request : service.requests()) {
        EXPECT_EQ(request.header("version"), "1.0.0");
        EXPECT_EQ(request.body, sampleRequest().toJson());
        EXPECT_TRUE(request.query.isEmpty());
    }
}

TEST_F(FeedbackHttp, GivesUpAfterThreeRetries)
{
    service.setFallback(Answer::unavailable);
    std::optional<bool> sent;
    start(HttpApi::feedback(sampleRequest(), client.get()), sent);
    expectWaitThenAdvance(1, 1000);
    expectWaitThenAdvance(2, 3000);
    expectWaitThenAdvance(3, 5000);
    ASSERT_TRUE(pumpUntil([&] { return sent.has_value(); }));
    EXPECT_FALSE(*sent);
    EXPECT_EQ(service.requests().size(), 4);
    pumpBriefly();
    EXPECT_EQ(clock.nextDueMs(), std::nullopt);
}

TEST_F(FeedbackHttp, MalformedJsonIsAFailureOfNoSpecificKindAndRetried)
{
    service.setFallback(Answer::malformed);
    std::optional<bool> sent;
    start(HttpApi::feedback(sampleRequest(), client.get()), sent);
    expectWaitThenAdvance(1, 1000);
    expectWaitThenAdvance(2, 3000);
    expectWaitThenAdvance(3, 5000);
    ASSERT_TRUE(pumpUntil([&] { return sent.has_value(); }));
    EXPECT_FALSE(*sent);
    EXPECT_EQ(service.requests().size(), 4);
}

TEST_F(FeedbackHttp, RefusedFeedbackIsFalseWithoutRetry)
{
    service.setFallback(Answer::refuse);
    std::optional<bool> sent;
    start(HttpApi::feedback(sampleRequest(), client.get()), sent);
    ASSERT_TRUE(pumpUntil([&] { return sent.has_value(); }));
    EXPECT_FALSE(*sent);
    EXPECT_EQ(service.requests().size(), 1);
    EXPECT_EQ(clock.nextDueMs(), std::nullopt);
}

TEST_F(FeedbackHttp, StatusThatIsNotRetriedFailsAtOnce)
{
    Global::setApi(service.baseUrl() + "/elsewhere");  // the service answers 404
    std::optional<bool> sent;
    start(HttpApi::feedback(sampleRequest(), client.get()), sent);
    ASSERT_TRUE(pumpUntil([&] { return sent.has_value(); }));
    EXPECT_FALSE(*sent);
    EXPECT_EQ(service.requests().size(), 1);
}

TEST_F(FeedbackHttp, RefusedConnectionIsNotRetried)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    Global::setApi(QStringLiteral("http://127.0.0.1:%1/prod-api").arg(port));
    std::optional<bool> sent;
    start(HttpApi::feedback(sampleRequest(), client.get()), sent);
    ASSERT_TRUE(pumpUntil([&] { return sent.has_value(); }));
    EXPECT_FALSE(*sent);
    EXPECT_EQ(clock.nextDueMs(), std::nullopt);
}

TEST_F(FeedbackHttp, UnansweredRequestsTimeOutAndAreRetried)
{
    // The client's own receive limit, 30 s, ends an unanswered request.
    service.setFallback(Answer::hold);
    std::optional<bool> sent;
    start(HttpApi::feedback(sampleRequest(), client.get()), sent);
    for (int retry = 0; retry < 3; ++retry) {
        expectWaitThenAdvance(retry + 1, 30000);
        expectWaitThenAdvance(retry + 1, QList<int64_t>{1000, 3000, 5000}[retry]);
    }
    expectWaitThenAdvance(4, 30000);
    ASSERT_TRUE(pumpUntil([&] { return sent.has_value(); }));
    EXPECT_FALSE(*sent);
    EXPECT_EQ(receivedAt, (QList<int64_t>{0, 31000, 64000, 99000}));
}

TEST_F(FeedbackHttp, ConnectTimeoutAfterFifteenSecondsIsRetried)
{
    // A listener whose queue is full: further connections never complete.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    Global::setApi(QStringLiteral("http://127.0.0.1:%1/prod-api").arg(ntohs(address.sin_port)));

    std::optional<bool> sent;
    start(HttpApi::feedback(sampleRequest(), client.get()), sent);
    for (int64_t wait : {1000, 3000, 5000}) {
        ASSERT_TRUE(pumpUntil([&] { return clock.nextDueMs() == clock.nowMs() + 15000; }));
        pumpBriefly();
        clock.advance(15000);
        ASSERT_TRUE(pumpUntil([&] { return clock.nextDueMs() == clock.nowMs() + wait; }));
        clock.advance(wait);
    }
    ASSERT_TRUE(pumpUntil([&] { return clock.nextDueMs() == clock.nowMs() + 15000; }));
    clock.advance(15000);
    ASSERT_TRUE(pumpUntil([&] { return sent.has_value(); }));
    EXPECT_FALSE(*sent);
    EXPECT_EQ(clock.nowMs(), 4 * 15000 + 9000);
    ::close(filler);
    ::close(listener);
}

TEST(RetryPolicy, DecidesByKindAndStatus)
{
    const HttpRequest request;
    auto withStatus = [&](int status) {
        HttpResponse response;
        response.statusCode = status;
        return HttpError(HttpErrorKind::badResponse, "status", request, response);
    };
    for (int status : {500, 502, 503, 504, 429})
        EXPECT_TRUE(RetryPolicy::isRetryable(withStatus(status))) << status;
    for (int status : {400, 401, 403, 404, 501})
        EXPECT_FALSE(RetryPolicy::isRetryable(withStatus(status))) << status;
    for (HttpErrorKind kind : {HttpErrorKind::connectionTimeout, HttpErrorKind::sendTimeout,
                               HttpErrorKind::receiveTimeout, HttpErrorKind::unknown})
        EXPECT_TRUE(RetryPolicy::isRetryable(HttpError(kind, "x", request))) << kindName(kind);
    for (HttpErrorKind kind : {HttpErrorKind::connectionError, HttpErrorKind::cancel, HttpErrorKind::badCertificate})
        EXPECT_FALSE(RetryPolicy::isRetryable(HttpError(kind, "x", request))) << kindName(kind);
}

TEST(ErrorInterceptor, NamesEachKindOfFailure)
{
    const HttpRequest request;
    HttpResponse response;
    response.statusCode = 503;
    EXPECT_EQ(ErrorInterceptor::describe(HttpError(HttpErrorKind::connectionTimeout, "", request)), "网络超时错误");
    EXPECT_EQ(ErrorInterceptor::describe(HttpError(HttpErrorKind::receiveTimeout, "", request)), "网络超时错误");
    EXPECT_EQ(ErrorInterceptor::describe(HttpError(HttpErrorKind::badCertificate, "", request)), "证书验证错误");
    EXPECT_EQ(ErrorInterceptor::describe(HttpError(HttpErrorKind::badResponse, "", request, response)),
              "服务器响应错误: 503");
    EXPECT_EQ(ErrorInterceptor::describe(HttpError(HttpErrorKind::cancel, "", request)), "请求被取消");
    EXPECT_EQ(ErrorInterceptor::describe(HttpError(HttpErrorKind::connectionError, "", request)), "网络连接错误");
    EXPECT_EQ(ErrorInterceptor::describe(HttpError(HttpErrorKind::unknown, "", request)), "未知网络错误");
}
