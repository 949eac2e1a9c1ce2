#pragma once

#include <QAbstractHttpServer>

class Listener;
class QTcpServer;

// The listener's HTTP server: refuses a connection from an unexpected peer,
// one past the connection bound, and a request whose declared body is too
// large (or has no declared length) before reading its body, then answers a
// POST to a registered path by handing the text to its handler and writing
// "Received"; anything else gets 404 or 405. Made by Listener for one run, as
// its child; main thread.
class ListenerHTTPConnection : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit ListenerHTTPConnection(Listener *listener);

    // Listens on every address at `port`; false with *error when it cannot.
    bool listenOn(quint16 port, QString *error);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Listener *m_listener;
    QTcpServer *m_tcp = nullptr;
};
