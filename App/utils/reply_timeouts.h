#pragma once
// Time limits of one network reply, on the injected scheduler. The connect
// limit runs until the request is on the wire; then the receive limit,
// restarted by every arriving piece; and the total limit over the whole
// exchange. A limit of 0 is none. An expired limit aborts the reply, queued,
// so that the waiting call does not finish inside the timer.

#include "App/core/scheduler.h"

#include <QMetaObject>
#include <QNetworkReply>

#include <vector>

namespace tavrix {

class ReplyTimeouts {
public:
    struct Limits {
        int64_t connectMs = 0;
        int64_t receiveMs = 0;
        int64_t totalMs = 0;
    };
    enum class Expired { none, connecting, receiving, total };

    ReplyTimeouts(Scheduler& scheduler, QNetworkReply* reply, Limits limits);
    ~ReplyTimeouts();
    ReplyTimeouts(const ReplyTimeouts&) = delete;
    ReplyTimeouts& operator=(const ReplyTimeouts&) = delete;

    Expired expired() const { return m_expired; }
    // "connecting", "receiving", "waiting for the whole answer".
    static const char* describe(Expired expired);

private:
    std::function<void()> expire(Expired which);
    void received();

    Scheduler& m_scheduler;
    QNetworkReply* m_reply;
    Limits m_limits;
    Expired m_expired = Expired::none;
    Timer m_progress;  // the connect limit, then the receive limit
    Timer m_total;
    std::vector<QMetaObject::Connection> m_connections;
};

}  // namespace tavrix
