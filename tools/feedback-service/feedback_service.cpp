/*
 * Gives prepared answers to HTTP requests so that a client's handling of each outcome can be
 * exercised. The server passes every parsed request to answer(), which stores and announces it,
 * checks method and path, and then picks a reply from the script or, once that is used up, the
 * fallback. The script is consumed as requests come in, so their order decides who gets which
 * answer.
 */
#include "tools/feedback-service/feedback_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace tavrix::feedbackservice {

namespace {

localhttp::Response json(int status, const QJsonObject& body)
{
    return {status, "application/json", QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

}  // namespace

std::optional<Answer> answerFromName(const QString& name)
{
    static const QList<QPair<QString, Answer>> names{
        {"ok", Answer::ok},
        {"refuse", Answer::refuse},
        {"503", Answer::unavailable},
        {"timeout", Answer::hold},
        {"6005", Answer::resign},
        {"6005-forever", Answer::resignAlways},
        {"malformed", Answer::malformed},
    };
    for (const auto& [text, answer] : names) {
        if (text == name)
            return answer;
    }
    return std::nullopt;
}

// The handler captures this; the server is a member, and no request can reach it before listen().
FeedbackService::FeedbackService(QObject* parent)
    : QObject(parent), m_server([this](const localhttp::Request& request) { return answer(request); })
{
}

// The query becomes an array of pairs to keep order and duplicates. Headers become an object with
// lower-case names, so of a repeated header only the last value remains.
QJsonObject FeedbackService::describe(const localhttp::Request& request)
{
    QJsonObject headers;
    for (const auto& [name, value] : request.headers)
        headers.insert(QString::fromLatin1(name).toLower(), QString::fromUtf8(value));
    QJsonArray query;
    for (const auto& [key, value] : request.query)
        query.append(QJsonArray{key, value});
    return QJsonObject{
        {"method", QString::fromLatin1(request.method)}, {"path", request.path}, {"query", query}, {"headers", headers},
        {"body", QString::fromUtf8(request.body)},
    };
}

localhttp::Response FeedbackService::answer(const localhttp::Request& request)
{
    // Recorded before the path check, so requests answered 404 are logged too; they return before
    // a script entry is taken.
    m_requests.append(request);
    emit requestLogged(describe(request));
    if (request.method != "POST" || request.path != QLatin1String(kPath))
        return json(404, {{"code", 404}, {"msg", "not found"}});

    const Answer answer = m_script.isEmpty() ? m_fallback : m_script.takeFirst();
    const qint64 serverTime = m_serverTime.value_or(QDateTime::currentMSecsSinceEpoch());
    switch (answer) {
    case Answer::ok:
        return json(200, {{"code", 200}, {"msg", "success"}, {"data", QJsonValue::Null}});
    case Answer::refuse:
        return json(200, {{"code", 500}, {"msg", "feedback refused"}, {"data", QJsonValue::Null}});
    case Answer::unavailable:
        return json(503, {{"code", 503}, {"msg", "service unavailable"}});
    case Answer::hold: {
        localhttp::Response held;
        held.hold = true;
        return held;
    }
    // Mere presence of "sign" is enough, even with an empty value; its content is not verified.
    // Without it, control falls through to the 6005 answer.
    case Answer::resign:
        if (request.queryValue("sign"))
            return json(200, {{"code", 200}, {"msg", "success"}, {"data", QJsonValue::Null}});
        [[fallthrough]];
    case Answer::resignAlways:
        // The HTTP status stays 200; the refusal is in the body, with the time in milliseconds
        // sent as a string.
        return json(200, {{"code", 6005}, {"msg", QString::number(serverTime)}, {"data", QJsonValue::Null}});
    case Answer::malformed:
        return {200, "application/json", "{\"code\": 200, \"msg\": "};
    }
    return json(500, {{"code", 500}});
}

}  // namespace tavrix::feedbackservice
