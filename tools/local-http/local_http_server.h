#pragma once
// A small HTTP/1.1 server that listens on 127.0.0.1 only and answers each
// connection's single request through a handler (Connection: close).
// Malformed or oversized requests are answered 400.

#include "tools/local-http/http_message.h"

#include <QObject>
#include <QTcpServer>

#include <functional>

namespace tavrix::localhttp {

using Handler = std::function<Response(const Request&)>;

class LocalHttpServer : public QObject {
    Q_OBJECT
public:
    explicit LocalHttpServer(Handler handler, QObject* parent = nullptr);

    // Port 0 picks a free one. False when it cannot listen.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>"
    QString origin() const;
    QString errorString() const { return m_server.errorString(); }

private:
    void accept();

    Handler m_handler;
    QTcpServer m_server;
};

}  // namespace tavrix::localhttp
