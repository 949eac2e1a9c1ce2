/*
 * Sends one reply body as HTTP/1.1 chunks on a socket: send writes the response head before the
 * first chunk, end writes the zero-size chunk and disconnects, abort drops the connection. write,
 * under each, waits for the client while the socket holds more than HeldBytes, until one wait of
 * StallMs passes with nothing taken.
 */
#include "demo/bridge/ReplyStream.h"

#include <QTcpSocket>

#include <utility>

namespace {

// Bytes the socket may hold before the writer waits for the client.
constexpr qint64 HeldBytes = 1024 * 1024;

} // namespace

ReplyStream::ReplyStream(QTcpSocket *socket, QByteArray contentType, std::function<void()> held)
    : m_socket(socket)
    , m_contentType(std::move(contentType))
    , m_held(std::move(held))
{
}

bool ReplyStream::writable() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState && !m_ended;
}

void ReplyStream::write(QByteArrayView bytes)
{
    m_socket->write(bytes.data(), bytes.size());
    m_socket->flush();
    // After one stalled wait m_waiting stays false, so later writes no longer wait and call m_held
    // instead.
    while (m_waiting && m_socket && m_socket->bytesToWrite() > HeldBytes) {
        if (m_socket->waitForBytesWritten(StallMs))
            continue;
        if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
            abort();
            return;
        }
        // The client takes nothing now (it may even wait on this thread):
        // the rest is held until it does.
        m_waiting = false;
    }
    if (!m_waiting && m_held && m_socket && m_socket->bytesToWrite() > HeldBytes)
        m_held();
}

void ReplyStream::send(QByteArrayView piece)
{
    // An empty piece is skipped, since a zero-size chunk would end the body.
    if (!writable() || piece.isEmpty())
        return;
    if (!std::exchange(m_started, true)) {
        write(QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: ") + m_contentType
            + "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
        if (!writable())
            return;
    }
    // The chunk size in hex; e.g. a 300-byte piece starts with "12c\r\n".
    write(QByteArray::number(piece.size(), 16) + "\r\n");
    if (writable())
        write(piece);
    if (writable())
        write("\r\n");
}

void ReplyStream::end()
{
    if (!writable() || !m_started)
        return;
    write("0\r\n\r\n");
    m_ended = true;
    if (m_socket)
        m_socket->disconnectFromHost();
}

void ReplyStream::abort()
{
    m_ended = true;
    if (m_socket)
        m_socket->abort();
}
