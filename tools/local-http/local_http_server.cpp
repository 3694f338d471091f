/*
 * Accepts loopback connections and runs each through one exchange: collect bytes, parse, call the
 * handler, write, close. Everything happens in socket signals, so an event loop must be running,
 * and a slow handler holds up the other connections.
 */
#include "tools/local-http/local_http_server.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace tavrix::localhttp {

LocalHttpServer::LocalHttpServer(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler))
{
    connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
}

bool LocalHttpServer::listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

QString LocalHttpServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void LocalHttpServer::accept()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Shared pointers, because the buffer and flag must outlive this function and last as long
        // as the connection's lambda.
        auto received = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, received, answered] {
            // Late bytes are read and dropped, so the handler runs at most once per connection.
            if (*answered) {
                socket->readAll();
                return;
            }
            received->append(socket->readAll());
            const ParseResult parsed = parseRequest(*received);
            if (parsed.state == ParseResult::State::incomplete)
                return;
            *answered = true;
            Response response;
            if (parsed.state == ParseResult::State::invalid) {
                response.status = 400;
                response.contentType = "text/plain";
                response.body = parsed.error.toUtf8();
            } else {
                response = m_handler(parsed.request);
            }
            if (response.hold)
                return;
            socket->write(response.serialize());
            // Closes only after the pending response bytes are written.
            socket->disconnectFromHost();
        });
    }
}

}  // namespace tavrix::localhttp
