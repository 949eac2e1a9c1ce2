#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QPointer>

#include <functional>

class QTcpSocket;

// The body of one reply sent while it is being written, as HTTP chunks on
// the connection that asked for it: the head goes out with the first
// piece, the last chunk with end(), and the connection closes after it.
// The socket's own buffer is kept to about a megabyte by waiting for the
// client to take the bytes, so that a large reply need not stand whole in
// memory; a client that takes nothing for StallMs (one that answers from
// this very thread cannot before the handler returns) is no longer waited
// for, and the rest is held for it, within the bounds of what the double
// holds (`held` is called after each piece so held). A connection that has
// gone, or that was dropped, drops the rest. Shared by the request it
// answers; the double's thread.
class ReplyStream
{
public:
    static constexpr int StallMs = 50;

    explicit ReplyStream(QTcpSocket *socket,
        QByteArray contentType = QByteArrayLiteral("application/json; charset=utf-8"),
        std::function<void()> held = {});

    void send(QByteArrayView piece);
    // The last chunk: the reply is complete.
    void end();
    // Closes the connection without the last chunk: the client sees the
    // reply cut short, never as complete.
    void abort();
    bool isStarted() const { return m_started; }
    bool isEnded() const { return m_ended; }

private:
    bool writable() const;
    void write(QByteArrayView bytes);

    QPointer<QTcpSocket> m_socket;
    QByteArray m_contentType;
    std::function<void()> m_held;
    bool m_started = false;
    bool m_ended = false;
    bool m_waiting = true;
};
