#pragma once

#include "modules/visualstudio/ListenerRequestReader.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>

#include <memory>

class Listener;
class RequestHandler;
class QTcpSocket;
class QTimer;

// The listener's HTTP server for one run. It cuts off a connection from a
// peer the listener does not expect, and past the bound of connections from
// one address it closes that address's connection idle longest between
// requests, or answers 503 when none is. It reads every connection's
// requests itself (ListenerRequestReader), so that where each ends is
// decided in one place. Requests are answered in the order they came, on
// connections kept alive between them (the answers give the idle time
// allowed). A POST to a registered path (exactly: no query) hands the body's
// text to the path's handler and is answered "Received"; another method on
// that path gets 405, any other path 404, a request from a peer no longer
// expected 403, and a request the reader refuses its refusal, after which
// the connection ends. A head that waits for leave to send its body is
// answered at once: "100 Continue", or, when it is refused, its refusal, and
// the connection ends unread. A connection that has sent part of a request
// and not the rest within Listener::IdleTimeout (of opening, of its last
// answer, or of its body's last bytes), or within Listener::requestTimeout()
// of the request's first bytes, is answered 408 and closed; one that has
// sent nothing that long is closed. While more than Listener::MaxUnsent
// bytes of a connection's answers wait to go out, nothing more of it is
// read. Made by Listener for one run, as its child; main thread.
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
        // Between requests, and from the first bytes of a request to its
        // last (the idle time allowed).
        QTimer *deadline = nullptr;
        // From the first bytes of a request to its last, whatever comes
        // meanwhile (the whole request's bound).
        QTimer *requestDeadline = nullptr;
        // Since its last answer; invalid before the first.
        QElapsedTimer sinceAnswer;
        // Read from the socket and not yet framed, from unreadAt on: what
        // is left while its answers wait to go out.
        QByteArray unread;
        qsizetype unreadAt = 0;
        // Not read while its answers wait to go out.
        bool paused = false;
        // An answer that ends the connection has been sent: what still comes
        // is dropped.
        bool ending = false;
    };
    // Why a request is refused from its head alone: its status, fields of
    // the answer and the reason for the log; or, when it is taken, its
    // handler.
    struct Judgement
    {
        std::shared_ptr<RequestHandler> handler;
        QByteArray status;
        QByteArray fields;
        QString reason;
    };

    void readFrom(QTcpSocket *socket);
    Judgement judge(QTcpSocket *socket, const ListenerRequestReader::Verdict &request) const;
    // Answers a head whose sender waits for leave to send the body. False
    // when it was refused (the connection then ends) or the connection went
    // away.
    bool answerHead(QTcpSocket *socket, const ListenerRequestReader::Verdict &head);
    // Answers one whole request. False when the listener or the connection
    // went away meanwhile (a handler may do anything).
    bool answer(QTcpSocket *socket, const ListenerRequestReader::Verdict &request);
    void timeOut(QTcpSocket *socket);
    void end(QTcpSocket *socket, const QByteArray &refusal = {}, const QByteArray &fields = {});
    int connectionsFrom(const QHostAddress &peer) const;
    // Closes the connection from `peer` idle longest between requests; false
    // when none is.
    bool closeLongestIdle(const QHostAddress &peer);

    Listener *m_listener;
    QHash<QTcpSocket *, Flow> m_flows;
};
