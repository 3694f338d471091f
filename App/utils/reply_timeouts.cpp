#include "App/utils/reply_timeouts.h"

namespace tavrix {

ReplyTimeouts::ReplyTimeouts(Scheduler& scheduler, QNetworkReply* reply, Limits limits)
    : m_scheduler(scheduler), m_reply(reply), m_limits(limits)
{
    if (m_limits.connectMs > 0)
        m_progress = Timer(m_scheduler, m_scheduler.singleShot(m_limits.connectMs, expire(Expired::connecting)));
    if (m_limits.totalMs > 0)
        m_total = Timer(m_scheduler, m_scheduler.singleShot(m_limits.totalMs, expire(Expired::total)));
    const auto progress = [this] { received(); };
    m_connections = {QObject::connect(reply, &QNetworkReply::requestSent, reply, progress),
                     QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, progress),
                     QObject::connect(reply, &QNetworkReply::readyRead, reply, progress)};
}

ReplyTimeouts::~ReplyTimeouts()
{
    for (const auto& connection : m_connections)
        QObject::disconnect(connection);
}

const char* ReplyTimeouts::describe(Expired expired)
{
    switch (expired) {
    case Expired::connecting:
        return "connecting";
    case Expired::receiving:
        return "receiving";
    case Expired::total:
        return "waiting for the whole answer";
    case Expired::none:
        break;
    }
    return "";
}

std::function<void()> ReplyTimeouts::expire(Expired which)
{
    return [this, which] {
        if (m_expired != Expired::none)
            return;
        m_expired = which;
        QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
    };
}

void ReplyTimeouts::received()
{
    if (m_expired != Expired::none)
        return;
    if (m_limits.receiveMs <= 0) {
        m_progress.cancel();
        return;
    }
    m_progress = Timer(m_scheduler, m_scheduler.singleShot(m_limits.receiveMs, expire(Expired::receiving)));
}

}  // namespace tavrix
