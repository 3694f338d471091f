#include "tests/feedback/http_rig.h"

#include "App/global/global.h"
#include "App/utils/code_encrypt.h"
#include "App/utils/sp.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace tavrix::test {

TestKeyPair& HttpRig::serviceKeys()
{
    static TestKeyPair keys = TestKeyPair::rsa();
    return keys;
}

void HttpRig::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    Scheduler::setInstance(&clock);
    Sp::setStoreFile(dir.filePath("preferences.json"));
    CodeEncrypt::setPublicKeyPath(serviceKeys().writePublicPem(dir.filePath("public_key")));
    ASSERT_TRUE(service.listen()) << service.errorString().toStdString();
    Global::setApi(service.baseUrl());
    QObject::connect(&service, &feedbackservice::FeedbackService::requestLogged, &service,
                     [this] { receivedAt.append(clock.nowMs()); });
    makeClient();
}

void HttpRig::TearDown()
{
    client.reset();
    Global::setApi(std::nullopt);
    CodeEncrypt::setPublicKeyPath({});
    Scheduler::setInstance(nullptr);
}

void HttpRig::makeClient(http::HttpClientOptions options)
{
    client = std::make_unique<http::HttpApiClient>(clock, std::move(options));
    client->installStandardInterceptors("1.0.0");
}

bool HttpRig::pumpUntil(const std::function<bool()>& pred)
{
    QElapsedTimer real;
    real.start();
    while (!pred()) {
        if (real.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void HttpRig::pumpBriefly()
{
    QElapsedTimer real;
    real.start();
    while (real.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void HttpRig::expectWaitThenAdvance(qsizetype requests, int64_t ms)
{
    ASSERT_TRUE(pumpUntil([&] {
        return service.requests().size() == requests && clock.nextDueMs() == clock.nowMs() + ms;
    })) << "expected "
        << requests << " requests and a timer due in " << ms << " ms; got " << service.requests().size()
        << " and next at " << clock.nextDueMs().value_or(-1) << ", now " << clock.nowMs();
    clock.advance(ms - 1);
    pumpBriefly();
    EXPECT_EQ(service.requests().size(), requests) << "sent before the wait of " << ms << " ms was over";
    clock.advance(1);
}

}  // namespace tavrix::test
