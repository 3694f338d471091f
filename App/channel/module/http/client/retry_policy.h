#pragma once
// Which failed calls are tried again and how long to wait before each retry.

#include "App/channel/module/http/client/http_error.h"

#include <QList>

#include <cstdint>

namespace tavrix::http {

struct RetryPolicy {
    int maxRetries = 3;
    // Wait before the first, second, third... retry.
    QList<int64_t> delaysMs{1000, 3000, 5000};

    // Timeouts, failures of no specific kind, and answers 500, 502, 503, 504
    // and 429 are retried; connection errors, cancellations, certificate
    // errors and other statuses are not.
    static bool isRetryable(const HttpError& error);
    // The wait before retry number `attempt` (0-based); the last delay repeats.
    int64_t delayBefore(int attempt) const;
};

}  // namespace tavrix::http
