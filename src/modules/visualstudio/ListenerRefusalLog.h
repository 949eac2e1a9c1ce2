#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

class QHostAddress;

// Writes the build listener's refusals to the debug log within a small bound
// per peer, however many come: in each window, which starts at the peer's
// first refusal, the first PerWindow in full, then, once the window is over,
// one line with how many more there were and the last one's reason. A
// reason is written cut to MaxText characters, with control, format
// (bidirectional among them) and separator characters escaped ("\u202E"),
// so that a line can neither be disguised nor broken in two. At most
// MaxPeers peers are told apart at a time; the refusals of any more are
// counted together. Main thread.
class ListenerRefusalLog : public QObject
{
    Q_OBJECT
public:
    static constexpr int PerWindow = 5;
    static constexpr std::chrono::milliseconds Window { 60000 };
    static constexpr qsizetype MaxText = 300;
    static constexpr int MaxPeers = 64;

    explicit ListenerRefusalLog(
        std::chrono::milliseconds window = Window, QObject *parent = nullptr);

    void log(const QHostAddress &peer, const QString &reason);

    // `text` as it is written: escaped and cut.
    static QString printable(const QString &text);

private:
    struct Count
    {
        QElapsedTimer since;
        int logged = 0;
        qint64 more = 0;
        QString last;
    };
    // Writes the line of every window that is over, and forgets it.
    void closeWindows();
    // Waits for the earliest window that has more to tell.
    void scheduleClosing();

    std::chrono::milliseconds m_window;
    // By the peer's address as text; the empty text for the peers past
    // MaxPeers.
    QHash<QString, Count> m_counts;
    QTimer m_closing;
};
