#pragma once
// The local feedback service: answers POST /prod-api/device/sendProblem with
// the service's JSON answers, in the way it is told to, and keeps a log of
// every request it got (method, path, query, headers, body).

#include "tools/local-http/local_http_server.h"

#include <QJsonObject>
#include <QList>
#include <QObject>

#include <optional>

namespace tavrix::feedbackservice {

enum class Answer {
    ok,            // 200 {"code":200}
    refuse,        // 200 {"code":500,"msg":"..."}: the service declines
    unavailable,   // HTTP 503
    hold,          // no answer at all (the client times out)
    resign,        // {"code":6005,"msg":"<server time>"} unless the request carries "sign"
    resignAlways,  // 6005 even for signed requests
    malformed,     // 200 with a body that is not JSON
};

// "ok", "refuse", "503", "timeout", "6005", "6005-forever", "malformed".
std::optional<Answer> answerFromName(const QString& name);

class FeedbackService : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kPath = "/prod-api/device/sendProblem";

    explicit FeedbackService(QObject* parent = nullptr);

    bool listen(quint16 port = 0) { return m_server.listen(port); }
    quint16 port() const { return m_server.port(); }
    // The address to use as the service's base URL: origin + "/prod-api".
    QString baseUrl() const { return m_server.origin() + "/prod-api"; }
    QString errorString() const { return m_server.errorString(); }

    // Answers used one after the other for the next requests, then `fallback`.
    void setScript(QList<Answer> script) { m_script = std::move(script); }
    void setFallback(Answer answer) { m_fallback = answer; }
    // The time given with 6005; the current time when unset.
    void setServerTime(std::optional<qint64> ms) { m_serverTime = ms; }

    const QList<localhttp::Request>& requests() const { return m_requests; }
    // One request as a JSON object, as the program logs it.
    static QJsonObject describe(const localhttp::Request& request);

signals:
    void requestLogged(const QJsonObject& entry);

private:
    localhttp::Response answer(const localhttp::Request& request);

    localhttp::LocalHttpServer m_server;
    QList<Answer> m_script;
    Answer m_fallback = Answer::ok;
    std::optional<qint64> m_serverTime;
    QList<localhttp::Request> m_requests;
};

}  // namespace tavrix::feedbackservice
