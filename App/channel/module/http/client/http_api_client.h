#pragma once
// The process's HTTP client: JSON answers, connect and receive timeouts, the
// interceptors (error log, "version" header, server-time re-sign, retry) and
// the platform's normal certificate checks. Timeouts and retry waits run on
// the injected scheduler.

#include "App/channel/module/http/client/http_interceptor.h"
#include "App/channel/module/http/client/retry_policy.h"
#include "App/core/scheduler.h"

#include <QNetworkAccessManager>

#include <memory>
#include <vector>

namespace tavrix::http {

struct HttpClientOptions {
    int64_t connectTimeoutMs = 15000;
    // How long the answer may keep the client waiting between two pieces
    // (0: without end). A service that takes the request and never answers
    // would otherwise keep the form waiting for good.
    int64_t receiveTimeoutMs = 30000;
    RetryPolicy retry;
};

class HttpApiClient {
public:
    HttpApiClient(Scheduler& scheduler, HttpClientOptions options = {});
    ~HttpApiClient();
    HttpApiClient(const HttpApiClient&) = delete;
    HttpApiClient& operator=(const HttpApiClient&) = delete;

    // Builds the interceptors in their fixed order: error log, request
    // (with the application version), response (re-sign), retry.
    void installStandardInterceptors(const QString& appVersion);
    void addInterceptor(std::unique_ptr<HttpInterceptor> interceptor);

    // Runs the call through the interceptors. Throws HttpError on failure.
    QCoro::Task<HttpResponse> fetch(HttpRequest request);

    Scheduler& scheduler() { return m_scheduler; }
    const HttpClientOptions& options() const { return m_options; }

    // The process's client, made by init() at start-up.
    static QCoro::Task<void> init();
    static HttpApiClient& instance();
    // Tests put their own client in place; nullptr restores none.
    static void setInstance(HttpApiClient* client);

private:
    // One exchange on the wire, without interceptors.
    QCoro::Task<HttpResponse> send(HttpRequest request);
    // Made for the first request: most runs send none for a long while, and
    // a manager takes its memory from when it is made.
    QNetworkAccessManager& network();

    Scheduler& m_scheduler;
    HttpClientOptions m_options;
    std::unique_ptr<QNetworkAccessManager> m_network;  // see network()
    std::vector<std::unique_ptr<HttpInterceptor>> m_interceptors;
};

}  // namespace tavrix::http
