#pragma once
// The HTTP client in virtual time against the local feedback service over
// real sockets: retry waits and timeouts run on a VirtualScheduler, the
// exchanges on the event loop, which the rig pumps.

#include "App/channel/module/http/client/http_api_client.h"
#include "App/core/scheduler.h"
#include "tests/support/test_keys.h"
#include "tools/feedback-service/feedback_service.h"
#include "tests/support/virtual_scheduler.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace tavrix::test {

class HttpRig : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A client with the standard interceptors and these options.
    void makeClient(http::HttpClientOptions options = {});

    // Runs the event loop until pred holds; false after 5 s of real time.
    static bool pumpUntil(const std::function<bool()>& pred);
    // Runs the event loop a little, for checks that something did NOT happen.
    static void pumpBriefly();
    // Waits until the service has got `requests` requests and the next timer
    // is due exactly `ms` from now, checks that nothing more is sent 1 ms
    // before it, then moves the clock onto it.
    void expectWaitThenAdvance(qsizetype requests, int64_t ms);

    // Starts the task; its result lands in `out`.
    template <typename T>
    static void start(QCoro::Task<T> task, std::optional<T>& out)
    {
        [](QCoro::Task<T> t, std::optional<T>* o) -> QCoro::Task<void> { *o = co_await std::move(t); }(std::move(task),
                                                                                                       &out);
    }

    // Virtual times at which the service got each request.
    QList<int64_t> receivedAt;
    QTemporaryDir dir;
    VirtualScheduler clock;
    feedbackservice::FeedbackService service;
    std::unique_ptr<http::HttpApiClient> client;
    static TestKeyPair& serviceKeys();
};

}  // namespace tavrix::test
