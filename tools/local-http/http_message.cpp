/*
 * Turns received bytes into a Request and a Response into bytes to send. parseRequest keeps no
 * state: it is given everything received so far and starts over on each call, reporting incomplete
 * until the header and the announced body are there. The lookups on Request serve both the parser
 * and the handlers.
 */
#include "tools/local-http/http_message.h"

#include <QUrl>

namespace tavrix::localhttp {

namespace {

// The phrase is informative only, so an unlisted status such as 418 goes out as "418 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

ParseResult invalid(const QString& error)
{
    ParseResult result;
    result.state = ParseResult::State::invalid;
    result.error = error;
    return result;
}

}  // namespace

QByteArray Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Unlike header(), this tells an absent name from an empty value: both "sign" and "sign=" give an
// empty string, not nullopt.
std::optional<QString> Request::queryValue(const QString& name) const
{
    for (const auto& [key, value] : query) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

// The length counts the body's bytes. hold is not looked at here, so the caller must test it
// first.
QByteArray Response::serialize() const
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    out += "Content-Type: " + contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    return out + body;
}

QList<QPair<QString, QString>> parseFormQuery(const QByteArray& query)
{
    QList<QPair<QString, QString>> entries;
    for (const QByteArray& part : query.split('&')) {
        if (part.isEmpty())
            continue;
        // Only the first "=" separates: "a=b=c" gives ("a","b=c").
        const qsizetype eq = part.indexOf('=');
        QByteArray key = eq < 0 ? part : part.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        // Must come before percent-decoding, or a "%2B" already decoded to a plus would turn into
        // a space.
        key.replace('+', ' ');
        value.replace('+', ' ');
        entries.append({QUrl::fromPercentEncoding(key), QUrl::fromPercentEncoding(value)});
    }
    return entries;
}

ParseResult parseRequest(const QByteArray& received)
{
    const qsizetype headerEnd = received.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        // Stops a client that never sends the blank line from growing the buffer without end.
        if (received.size() > kMaxHeaderBytes)
            return invalid("header too large");
        return {};
    }
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    const QList<QByteArray> lines = received.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return invalid("bad request line");

    ParseResult result;
    Request& request = result.request;
    request.method = requestLine[0];
    request.target = requestLine[1];
    const qsizetype question = request.target.indexOf('?');
    // Cut at the question mark before decoding, so an encoded "%3F" stays part of the path.
    request.path = QUrl::fromPercentEncoding(question < 0 ? request.target : request.target.left(question));
    if (question >= 0)
        request.query = parseFormQuery(request.target.mid(question + 1));

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return invalid("bad header line");
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    bool ok = true;
    const QByteArray lengthText = request.header("Content-Length");
    // ok starts as true because a request without this header skips the conversion and has length
    // 0.
    const qsizetype length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&ok);
    if (!ok || length < 0 || length > kMaxBodyBytes)
        return invalid("bad Content-Length");
    // The 4 is the blank-line marker itself: with headerEnd 60 and length 10, the request is
    // complete at 74 bytes. Anything after that is left out of the body.
    const qsizetype bodyStart = headerEnd + 4;
    if (received.size() - bodyStart < length)
        return {};
    request.body = received.mid(bodyStart, length);
    result.state = ParseResult::State::complete;
    return result;
}

}  // namespace tavrix::localhttp
