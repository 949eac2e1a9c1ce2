#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Frames the HTTP/1.1 requests of one listener connection from its bytes,
// however they arrive (whole, split anywhere, several in one piece), and
// answers a verdict for each: the request, or why it is refused. The
// connection's requests are read here alone, so where one ends is decided
// once.
//
// The reading is strict, so that no head can be read two ways: a head is
// refused with 400 when it is malformed (a bad request line, a line folded
// onto the one before, a field name that is not a token or is followed by
// blanks before its colon, a CR not followed by LF, a NUL or other control
// byte, more than MaxFields fields) or when its body's length is unclear (a
// Content-Length that is not a plain count, two that differ); with 411 when
// it has a Transfer-Encoding; with 413 when it declares a body over
// Listener::MaxBody; and with 431 as soon as it grows past MaxHead. Lines
// may end in LF alone, and empty lines before a request line are skipped.
// After a refusal nothing more is read: where the next request would start
// is not known; how much of the refused request may still come is, when its
// head declared it (bodyLeft()). A body is held until it is whole, never
// past the bound.
// A sender that waits for leave to send its body (an HTTP/1.1 head with a
// body and "Expect: 100-continue") gets a verdict for the head alone as
// soon as the head is read, and the request's own verdict once the body has
// come.
//
// Owned by one connection; no sockets, no threads.
class ListenerRequestReader
{
public:
    // A head longer than this is no build post.
    static constexpr qsizetype MaxHead = 64 * 1024;
    static constexpr int MaxFields = 100;

    struct Verdict
    {
        // Empty for a request; else the refusal's status ("400 Bad Request").
        QByteArray refusal;
        // Why it is refused, for the listener's log.
        QString reason;
        QByteArray method;
        QByteArray target;
        QByteArray body;
        // The peer asked to close the connection after this request (or
        // spoke HTTP/1.0 without asking to keep it).
        bool closes = false;
        // Only the head, whose sender waits to be told, with "100 Continue"
        // or the final answer, before it sends the body; the whole request
        // follows in a later verdict (when the sender goes on).
        bool expectsContinue = false;

        bool isRefused() const { return !refusal.isEmpty(); }
    };

    // Reads the connection's next bytes; answers the verdicts they complete,
    // in order, the last one a refusal when one is.
    QList<Verdict> read(QByteArrayView bytes);

    // A refusal has been given: the rest of the connection is not read.
    bool isRefused() const { return m_state == State::Refused; }
    // Part of a request has come (its head begun, or its body under way).
    bool isWithinRequest() const { return m_state == State::Body || !m_head.isEmpty(); }
    bool isWithinBody() const { return m_state == State::Body; }
    // The bytes of the body under way that have not come yet; after a
    // refusal, those of the refused request's body that were not among the
    // bytes read (413), or -1 when that is not known (any other refusal).
    qint64 bodyLeft() const { return m_state == State::Head ? 0 : m_bodyLeft; }

private:
    enum class State { Head, Body, Refused };

    // Judges the whole head in m_head: the request (its body's length in
    // *length), or a refusal.
    Verdict judgeHead(qint64 *length) const;

    State m_state = State::Head;
    QByteArray m_head;
    Verdict m_request;
    qint64 m_bodyLeft = 0;
};
