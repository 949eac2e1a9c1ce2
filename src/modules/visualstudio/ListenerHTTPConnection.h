#pragma once

#include "modules/visualstudio/ListenerRequestReader.h"

#include <QHash>
#include <QHostAddress>
#include <QTcpServer>

class Listener;
class QTcpSocket;
class QTimer;

// The listener's HTTP server for one run. It cuts off a connection from a
// peer the listener does not expect, answers 503 to one past the bound of
// connections from one address, and reads every connection's requests itself
// (ListenerRequestReader), so that where each ends is decided in one place.
// Requests are answered in the order they came, on connections kept alive
// between them. A POST to a registered path (exactly: no query) hands the
// body's text to the path's handler and is answered "Received"; another
// method on that path gets 405, any other path 404, a request from a peer no
// longer expected 403, and a request the reader refuses its refusal, after
// which the connection ends. A connection that has sent part of a request
// and not the rest within Listener::IdleTimeout (of opening, of its last
// answer, or of its body's last bytes) is answered 408 and closed; one that
// has sent nothing that long is closed. Made by Listener for one run, as its
// child; main thread.
class ListenerHTTPConnection : public QTcpServer
{
    Q_OBJECT
public:
    explicit ListenerHTTPConnection(Listener *listener);

    // Listens on every address at `port`; false with *error when it cannot.
    bool listenOn(quint16 port, QString *error);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Flow
    {
        QHostAddress peer;
        ListenerRequestReader reader;
        QTimer *deadline = nullptr;
        // An answer that ends the connection has been sent: what still comes
        // is dropped.
        bool ending = false;
    };

    void readFrom(QTcpSocket *socket);
    // Answers one whole request. False when the listener or the connection
    // went away meanwhile (a handler may do anything).
    bool answer(QTcpSocket *socket, const ListenerRequestReader::Verdict &request);
    void timeOut(QTcpSocket *socket);
    void end(QTcpSocket *socket, const QByteArray &refusal = {});
    int connectionsFrom(const QHostAddress &peer) const;

    Listener *m_listener;
    QHash<QTcpSocket *, Flow> m_flows;
};
