// The server-time re-sign step against the local feedback service, with an
// RSA key pair made for the run.

#include "App/api/http/http_api.h"
#include "App/channel/module/http/client/response_interceptor.h"
#include "App/utils/code_encrypt.h"
#include "App/utils/public_key.h"
#include "App/utils/sp.h"
#include "tests/feedback/http_rig.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace tavrix;
using namespace tavrix::http;
using tavrix::api::FeedBackReq;
using tavrix::api::HttpApi;
using tavrix::feedbackservice::Answer;

namespace {

using Resign = tavrix::test::HttpRig;

FeedBackReq sampleRequest()
{
    return FeedBackReq{"屏幕触摸失灵", "1.0.0", QString("user@example.com"), std::nullopt};
}

}  // namespace

TEST_F(Resign, ServiceTimeIsSignedAndTheRequestSentAgain)
{
    const qint64 serverTime = clock.wallClock().toMSecsSinceEpoch() + 123456;
    service.setServerTime(serverTime);
    service.setScript({Answer::resign});
    std::optional<bool> sent;
    start(HttpApi::feedback(sampleRequest(), client.get()), sent);
    ASSERT_TRUE(pumpUntil([&] { return sent.has_value(); }));
    EXPECT_TRUE(*sent);

    ASSERT_EQ(service.requests().size(), 2);
    const auto& first = service.requests()[0];
    const auto& second = service.requests()[1];
    EXPECT_TRUE(first.query.isEmpty());
    ASSERT_EQ(second.query.size(), 1);  // "sign" only; timeMillis is not added
    const std::optional<QString> sign = second.queryValue("sign");
    ASSERT_TRUE(sign);
    const QByteArray plain = serviceKeys().decryptPkcs1(QByteArray::fromBase64(sign->toLatin1()));
    EXPECT_EQ(plain, "timeMillis=" + QByteArray::number(serverTime));
    EXPECT_EQ(second.method, "POST");
    EXPECT_EQ(second.path, first.path);
    EXPECT_EQ(second.body, first.body);
    EXPECT_EQ(second.header("version"), "1.0.0");
    EXPECT_EQ(second.header("Content-Type"), first.header("Content-Type"));
    EXPECT_EQ(QCoro::waitFor(Sp::getInt(PrefKeys::serverTimeDiffer)), 123456);
}

TEST_F(Resign, ServiceThatAlwaysAsksIsAnsweredAtMostThreeTimes)
{
    service.setFallback(Answer::resignAlways);
    std::optional<bool> sent;
    start(HttpApi::feedback(sampleRequest(), client.get()), sent);
    ASSERT_TRUE(pumpUntil([&] { return sent.has_value(); }));
    EXPECT_FALSE(*sent);
    EXPECT_EQ(service.requests().size(), 1 + ResponseInterceptor::kMaxConsecutiveResigns);
    pumpBriefly();
    EXPECT_EQ(service.requests().size(), 1 + ResponseInterceptor::kMaxConsecutiveResigns);
}

TEST_F(Resign, MissingServiceKeyFailsTheCallWithoutSendingAgain)
{
    CodeEncrypt::setPublicKeyPath(dir.filePath("no_such_key"));
    service.setScript({Answer::resign});
    std::optional<bool> sent;
    start(HttpApi::feedback(sampleRequest(), client.get()), sent);
    ASSERT_TRUE(pumpUntil([&] { return sent.has_value(); }));
    EXPECT_FALSE(*sent);
    EXPECT_EQ(service.requests().size(), 1);
    EXPECT_EQ(QCoro::waitFor(Sp::getInt(PrefKeys::serverTimeDiffer)).has_value(), true);
}

TEST(CodeEncrypt, UnusableKeysAreClearErrors)
{
    QTemporaryDir dir;
    const QString notPem = dir.filePath("garbage");
    QFile file(notPem);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("-----BEGIN PUBLIC KEY-----\nnot base64\n-----END PUBLIC KEY-----\n");
    file.close();
    const QString ed25519 = tavrix::test::TestKeyPair::ed25519().writePublicPem(dir.filePath("ed.pem"));
    for (const QString& path : {dir.filePath("missing"), notPem, ed25519}) {
        CodeEncrypt::setPublicKeyPath(path);
        try {
            CodeEncrypt::rsaCodeEncrypt("timeMillis=1");
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const PublicKeyError& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(path)) << error.what();
        }
    }
    CodeEncrypt::setPublicKeyPath({});
}

TEST(CodeEncrypt, ShippedAssetIsAnRsaKey)
{
    CodeEncrypt::setPublicKeyPath({});
    EXPECT_EQ(CodeEncrypt::rsaCodeEncrypt("timeMillis=1").size(), 256);
}

struct TimeCase {
    const char* body;
    std::optional<int64_t> expected;
};

class RequestedServerTime : public ::testing::TestWithParam<TimeCase> { };

TEST_P(RequestedServerTime, OnlyCode6005WithAPositiveTimeAsksForASignature)
{
    HttpResponse response;
    response.data = QJsonDocument::fromJson(GetParam().body).object();
    EXPECT_EQ(ResponseInterceptor::requestedServerTime(response), GetParam().expected) << GetParam().body;
}

INSTANTIATE_TEST_SUITE_P(Table, RequestedServerTime,
                         ::testing::Values(TimeCase{R"({"code":6005,"msg":"1767258000000"})", 1767258000000},
                                           TimeCase{R"({"code":6005,"msg":" 42 "})", 42},
                                           TimeCase{R"({"code":6005.0,"msg":"42"})", 42},
                                           TimeCase{R"({"code":6005,"msg":"later"})", std::nullopt},
                                           TimeCase{R"({"code":6005,"msg":"0"})", std::nullopt},
                                           TimeCase{R"({"code":6005,"msg":"-5"})", std::nullopt},
                                           TimeCase{R"({"code":6005})", std::nullopt},
                                           TimeCase{R"({"code":200,"msg":"42"})", std::nullopt},
                                           TimeCase{R"({"code":1e102,"msg":"42"})", std::nullopt}));

TEST(SigningText, KeepsTheQueryOrderDropsSignAndSetsTheTime)
{
    HttpRequest request;
    request.queryParameters = {{"a", "1"}, {"sign", "old"}, {"timeMillis", "5"}, {"b", "2"}};
    EXPECT_EQ(ResponseInterceptor::signingText(request, 77), "a=1&timeMillis=77&b=2");
    request.queryParameters = {{"a", "1"}};
    EXPECT_EQ(ResponseInterceptor::signingText(request, 77), "a=1&timeMillis=77");
}
