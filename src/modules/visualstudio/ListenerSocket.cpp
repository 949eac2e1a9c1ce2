#include "modules/visualstudio/ListenerSocket.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

ListenerSocket::ListenerSocket(QObject *parent)
    : QTcpSocket(parent)
{
}

ListenerSocket::~ListenerSocket()
{
    if (m_writable)
        m_writable->setEnabled(false);
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool ListenerSocket::take(qintptr descriptor)
{
    if (!setSocketDescriptor(descriptor))
        return false;
    m_descriptor = ::fcntl(int(descriptor), F_DUPFD_CLOEXEC, 0);
    if (m_descriptor < 0) {
        abort();
        return false;
    }
    m_writable = new QSocketNotifier(m_descriptor, QSocketNotifier::Write, this);
    m_writable->setEnabled(false);
    connect(m_writable, &QSocketNotifier::activated, this, &ListenerSocket::sendWaiting);
    return true;
}

qint64 ListenerSocket::bytesToWrite() const
{
    return m_out.size() - m_sent;
}

qint64 ListenerSocket::bytesUntaken() const
{
    if (m_failed || m_descriptor < 0)
        return 0;
    // A connection reset or timed out still counts what it never sent,
    // which no peer will take now.
    tcp_info info {};
    socklen_t size = sizeof info;
    if (::getsockopt(m_descriptor, IPPROTO_TCP, TCP_INFO, &info, &size) != 0
        || info.tcpi_state == TCP_CLOSE)
        return 0;
    int unacknowledged = 0;
    if (::ioctl(m_descriptor, SIOCOUTQ, &unacknowledged) != 0)
        unacknowledged = 0;
    return bytesToWrite() + unacknowledged;
}

bool ListenerSocket::holdsUnread() const
{
    if (bytesAvailable() > 0)
        return true;
    if (m_descriptor < 0)
        return false;
    char byte = 0;
    return ::recv(m_descriptor, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

void ListenerSocket::finishWriting()
{
    m_finishing = true;
    if (m_descriptor >= 0 && bytesToWrite() == 0)
        ::shutdown(m_descriptor, SHUT_WR);
}

qint64 ListenerSocket::end(qint64 readAtMost)
{
    // Unwatched before its descriptor closes; it may be the very notifier
    // whose signal is being handled, so it stays until the socket goes.
    if (m_writable)
        m_writable->setEnabled(false);
    m_failed = true;
    qint64 read = 0;
    if (m_descriptor >= 0) {
        // A close over bytes left unread resets the connection, and the
        // peer's system then drops what it holds of the answers: what the
        // system holds is read first, when all of it may be.
        int waiting = 0;
        if (readAtMost > 0 && ::ioctl(m_descriptor, FIONREAD, &waiting) == 0 && waiting > 0
            && waiting <= readAtMost) {
            char buffer[16 * 1024];
            while (read < readAtMost) {
                const ssize_t got = ::recv(m_descriptor, buffer,
                    size_t(std::min<qint64>(readAtMost - read, qint64(sizeof buffer))),
                    MSG_DONTWAIT);
                if (got > 0)
                    read += got;
                else if (got == 0 || errno != EINTR)
                    break;
            }
        }
        ::close(m_descriptor);
    }
    m_descriptor = -1;
    m_out.clear();
    m_sent = 0;
    abort();
    return read;
}

qint64 ListenerSocket::writeData(const char *data, qint64 size)
{
    if (!m_writable || m_failed || m_finishing)
        return -1;
    m_out.append(data, qsizetype(size));
    // Sent from the event loop, as Qt's sockets do: many answers go out in
    // one call, and bytesWritten() never comes from within write().
    m_writable->setEnabled(true);
    return size;
}

void ListenerSocket::sendWaiting()
{
    if (m_failed || m_descriptor < 0)
        return;
    qint64 written = 0;
    bool failed = false;
    while (m_sent < m_out.size()) {
        const ssize_t sent = ::send(m_descriptor, m_out.constData() + m_sent,
            size_t(m_out.size() - m_sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            m_sent += sent;
            written += sent;
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        failed = sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK;
        break;
    }
    if (failed || m_sent == m_out.size()) {
        m_out.clear();
        m_sent = 0;
    } else if (m_sent >= m_out.size() / 2) {
        m_out.remove(0, m_sent);
        m_sent = 0;
    }
    if (m_out.isEmpty())
        m_writable->setEnabled(false);
    // The peer is gone when sending failed: nothing more goes out.
    m_failed = failed;
    if (m_out.isEmpty() && m_finishing && !failed)
        ::shutdown(m_descriptor, SHUT_WR);
    if (written > 0)
        emit bytesWritten(written);
    if (failed)
        emit writeFailed();
}
