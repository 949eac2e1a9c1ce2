#pragma once

#include <QByteArray>
#include <QTcpSocket>

class QSocketNotifier;

// One connection of the build listener. Qt reads it as any socket; what is
// written to it goes out here, through a descriptor of its own for the same
// connection. Qt ends a socket as soon as its peer stops sending, and drops
// what it had yet to write, while a peer that has sent its last request may
// still be waiting for the answers: with its own descriptor the connection
// outlives the end of the peer's input, until end() or deletion.
//
// Written bytes wait here until the system takes them (bytesToWrite()), and
// bytesWritten() follows, from the event loop, as it does; writeFailed()
// tells that the peer is gone and nothing more goes out. What the system
// took is the peer's only once the peer acknowledges it (bytesUntaken()):
// until then a close over bytes of the peer left unread resets the
// connection and drops it. Main thread.
class ListenerSocket : public QTcpSocket
{
    Q_OBJECT
public:
    explicit ListenerSocket(QObject *parent = nullptr);
    ~ListenerSocket() override;

    // Takes the accepted connection; false when it cannot.
    bool take(qintptr descriptor);

    qint64 bytesToWrite() const override;
    // What was written and the peer has not taken yet: bytesToWrite(), and
    // what the system sent without the peer's acknowledgement (the end of
    // the sending included, once finishWriting() sent it). None once the
    // connection is gone: nothing more will be taken.
    qint64 bytesUntaken() const;
    // Whether the system holds bytes of the peer that are not read yet (or
    // that Qt holds, bytesAvailable()).
    bool holdsUnread() const;
    // Hands what was written to the system now, as far as it takes it
    // (bytesWritten() and writeFailed() follow at once).
    void sendWaiting();
    // Stops writing once what was written is out: the peer reads the end,
    // and may still send.
    void finishWriting();
    // Ends the connection now. What the peer sent and the system holds is
    // read first when it is at most `readAtMost` bytes, so that the close is
    // an end the peer reads after the answers, not a reset that drops them;
    // a peer that sent more, or sends on after it, is reset. Answers what
    // was read.
    qint64 end(qint64 readAtMost = 0);

signals:
    void writeFailed();

protected:
    qint64 writeData(const char *data, qint64 size) override;

private:
    int m_descriptor = -1;
    QSocketNotifier *m_writable = nullptr;
    QByteArray m_out;
    qsizetype m_sent = 0;
    bool m_finishing = false;
    bool m_failed = false;
};
