#pragma once

#include "modules/visualstudio/ListenerRefusalLog.h"
#include "modules/visualstudio/ListenerRequestReader.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>

#include <memory>

class Listener;
class ListenerSocket;
class RequestHandler;
class QTimer;

// The listener's HTTP server for one run. It cuts off a connection from a
// peer the listener does not expect, and past the bound of connections from
// one address (those that are ending, below, do not count) it closes that
// address's connection idle longest between requests, of those on which
// nothing of a next request has arrived (what the system holds unread
// counts), or answers 503 when none is. It reads every connection's
// requests itself (ListenerRequestReader), so that where each ends is
// decided in one place. Requests are answered in the order they came, on
// connections kept alive between them (the answers give the idle time
// allowed, and a connection is kept a little longer than that: the peer
// counts from when the answer reaches it). A POST to a registered
// path (exactly: no query) hands the body's text to the path's handler and
// is answered "Received"; another method on that path gets 405, any other
// path 404, a request from a peer no longer expected 403, and a request the
// reader refuses its refusal, after which the connection ends. A head that
// waits for leave to send its body is answered at once: "100 Continue", or,
// when it is refused, its refusal, and the connection ends.
//
// A connection ends gracefully: once its last answer is out this side stops
// sending, and what the peer still sends is read and dropped, so that the
// answer is not lost to a reset: after a refusal from the head, the body the
// peer declared, when it is at most a few times Listener::MaxBody, for as
// long as the peer goes on sending, within the bound of the request; then,
// or otherwise, until the peer has taken the last answers (acknowledged
// them: what the system only sent is lost to a close over unread bytes),
// and then for at most Linger. What is dropped has a bound of bytes too,
// the declared body and a little more (a little alone when its length is
// unknown or larger): past it nothing more is read, and the connection
// closes when its Linger ends. A peer that stops sending has every whole
// request that came answered first. A connection that has sent part of a
// request and not the rest within Listener::IdleTimeout (of opening, or of
// its body's last bytes; a second more of its last answer), or within
// Listener::requestTimeout() of the request's first bytes, is answered 408
// and closed; one that has sent nothing that long is closed. While more than
// Listener::MaxUnsent bytes of a connection's answers wait to go out,
// nothing more of it is read; its peer, then not late in sending but in
// reading, has Listener::requestTimeout() to take some of them. Else nothing
// more of it is handled: the answers already made go out as the peer takes
// them (within as long again for each piece; a peer that takes none of them
// for that long has the connection closed), and the connection ends
// gracefully, what came after them dropped within a larger bound, so that
// the peer can tell which of its requests were handled. A connection that
// ends, whatever ended it, handles nothing more and keeps no new post out;
// those of one peer are bounded by number, whatever they wait for
// (Listener::MaxConnections: past it, their answers handed to the system
// first as far as it takes them, the one ending longest whose answers the
// system has all taken closes; when none has, the one ending longest of
// those that ended more than a second ago; past a ceiling of a few times
// the bound, the one ending longest) and by time in all
// (Listener::endingTimeout() from its end, however the peer drips), so that
// a peer that connects fast, or takes its answers slowly or never, holds
// no more than that. A close reads first what the peer has sent, so that
// it is no reset, as far as one pass of the event loop's closes may read.
// Refusals go to the
// listener's `refused` signal and, within a bound per peer, to the debug log
// (ListenerRefusalLog). Made by Listener for one run, as its child; main
// thread.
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
        // last (the idle time allowed); once the connection ends, until the
        // peer's next bytes or its end.
        QTimer *deadline = nullptr;
        // From the first bytes of a request to its last, whatever comes
        // meanwhile (the whole request's bound).
        QTimer *requestDeadline = nullptr;
        // While answers wait for the peer to take them and nothing more of
        // it is read: started again by each piece that the peer takes.
        QTimer *untaken = nullptr;
        // Since its last answer; invalid before the first.
        QElapsedTimer sinceAnswer;
        // Read from the socket and not yet framed, from unreadAt on: what
        // is left while its answers wait to go out.
        QByteArray unread;
        qsizetype unreadAt = 0;
        // Not read while its answers wait to go out.
        bool paused = false;
        // The peer has sent all it will: what came is answered, then the
        // connection ends.
        bool inputEnded = false;
        // A final answer has been sent, or is the last to go out: what still
        // comes is dropped.
        bool ending = false;
        // While ending: what the peer may still send of a refused request,
        // read and dropped as it comes; -1 while it is not known.
        qint64 dropLeft = 0;
        // While ending: how much more of what the peer sends is read and
        // dropped at most. Past it nothing more is read: what the peer still
        // sends waits in the system, then at the peer.
        qint64 dropBudget = 0;
        // While ending, its last answers out of the socket and not all taken
        // from the system: looks at how much of them the peer has taken
        // (untakenLeft when it last looked); what it takes restarts
        // `untaken`.
        QTimer *taking = nullptr;
        qint64 untakenLeft = 0;
        // Its answers were not taken for the bound of a request: nothing
        // more of it is handled, and what was is still answered.
        bool givenUp = false;
        // Ending, and given at most Linger more.
        bool lingers = false;
        // Since it began ending; invalid before.
        QElapsedTimer endingSince;
        // From its end on, the most it waits for its peer in all, however
        // the peer drips (Listener::endingTimeout()).
        QTimer *endBound = nullptr;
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

    void readFrom(ListenerSocket *socket);
    Judgement judge(const QHostAddress &peer, const ListenerRequestReader::Verdict &request) const;
    // Answers a head whose sender waits for leave to send the body. False
    // when it was refused (the connection then ends) or the connection went
    // away.
    bool answerHead(ListenerSocket *socket, const ListenerRequestReader::Verdict &head);
    // Answers one whole request. False when the listener or the connection
    // went away meanwhile (a handler may do anything).
    bool answer(ListenerSocket *socket, const ListenerRequestReader::Verdict &request);
    void pause(Flow &flow);
    void resume(Flow &flow);
    // Some of what was written went out.
    void sent(ListenerSocket *socket);
    // The peer has sent all it will.
    void inputEnds(ListenerSocket *socket);
    void timeOut(ListenerSocket *socket);
    // The peer has taken none of its answers for Listener::requestTimeout().
    void answersUntaken(ListenerSocket *socket);
    // Sends `refusal` when given, and ends the connection gracefully,
    // dropping what the peer still sends: the rest of a refused body it
    // declared (`dropLeft`; -1: not known), while it goes on sending, then
    // for at most Linger; within a bound of bytes throughout.
    void end(ListenerSocket *socket, const QByteArray &refusal = {}, const QByteArray &fields = {},
        qint64 dropLeft = 0);
    // `bytes` more of what the peer sent were dropped; what has come since
    // is read and dropped too, within the connection's bound.
    void drop(ListenerSocket *socket, qint64 bytes);
    // Looks at how much of an ending connection's last answers its peer has
    // taken from the system.
    void taken(ListenerSocket *socket);
    // What an ending connection waits for next: the rest of what its peer
    // declared, its peer to take its last answers, or its peer to go away.
    // Closes it when nothing is left.
    void settle(ListenerSocket *socket, Flow &flow);
    // Ends the connection now.
    void close(ListenerSocket *socket);
    // Ends the socket now, reading first what its peer sent where it fits in
    // what is left of this pass's bound of reading at close.
    void endSocket(ListenerSocket *socket);
    // An ending connection has waited for its peer as long as it may in all.
    void endedTooLong(ListenerSocket *socket);
    // Keeps the ending connections of `peer` to Listener::MaxConnections:
    // past it, the one ending longest whose answers the peer has taken is
    // closed, else the one ending longest past its grace; past a ceiling
    // of a few times the bound, the one ending longest.
    void boundEnding(const QHostAddress &peer);
    // Writes the refusal to the log and tells the listener; false when the
    // listener's run ended meanwhile.
    bool refuse(const QHostAddress &peer, const QString &reason);
    QHostAddress peerOf(ListenerSocket *socket) const;
    // The connections of `peer` that may still handle a request: one that
    // is ending keeps no new post out, whatever ended it.
    int connectionsFrom(const QHostAddress &peer) const;
    // Closes the connection from `peer` idle longest between requests with
    // nothing of a next request arrived; false when none is.
    bool closeLongestIdle(const QHostAddress &peer);

    Listener *m_listener;
    ListenerRefusalLog m_refusals;
    QHash<ListenerSocket *, Flow> m_flows;
    // What is left of this pass's bound of reading at close, and whether it
    // is renewed at the next pass.
    qint64 m_readAtCloseLeft;
    bool m_readAtCloseRenewing = false;
};
