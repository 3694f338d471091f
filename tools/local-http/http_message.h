#pragma once
// Requests and responses of the local HTTP server, and the parsing of one
// request from the bytes a client sent.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace tavrix::localhttp {

struct Request {
    QByteArray method;
    QByteArray target;  // path and query as sent
    QString path;
    // Query entries in their order, decoded as form values ("+" is a space).
    QList<QPair<QString, QString>> query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // First header of that name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray& name) const;
    // First query value of that name, or nullopt.
    std::optional<QString> queryValue(const QString& name) const;
};

struct Response {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    // Never answer: the connection stays open until the client gives up.
    bool hold = false;

    QByteArray serialize() const;
};

// Outcome of looking at the bytes received so far on one connection.
struct ParseResult {
    enum class State { incomplete, complete, invalid } state = State::incomplete;
    Request request;
    QString error;
};

inline constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
inline constexpr qsizetype kMaxBodyBytes = 8 * 1024 * 1024;

ParseResult parseRequest(const QByteArray& received);

// "a=1&b=x+y" -> {("a","1"), ("b","x y")}.
QList<QPair<QString, QString>> parseFormQuery(const QByteArray& query);

}  // namespace tavrix::localhttp
