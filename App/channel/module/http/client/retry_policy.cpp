#include "App/channel/module/http/client/retry_policy.h"

namespace tavrix::http {

bool RetryPolicy::isRetryable(const HttpError& error)
{
    switch (error.kind()) {
    case HttpErrorKind::connectionTimeout:
    case HttpErrorKind::sendTimeout:
    case HttpErrorKind::receiveTimeout:
    case HttpErrorKind::unknown:
        return true;
    case HttpErrorKind::badResponse: {
        const int status = error.statusCode();
        return status == 500 || status == 502 || status == 503 || status == 504 || status == 429;
    }
    case HttpErrorKind::badCertificate:
    case HttpErrorKind::cancel:
    case HttpErrorKind::connectionError:
        return false;
    }
    return false;
}

int64_t RetryPolicy::delayBefore(int attempt) const
{
    if (delaysMs.isEmpty())
        return 0;
    return delaysMs.value(attempt, delaysMs.last());
}

}  // namespace tavrix::http
