/*
 * Keeps refusal lines per peer within a bound. log() finds or opens the peer's Count in m_counts,
 * writes the first PerWindow refusals at once, and after that only counts them and keeps the last
 * reason. closeWindows() writes one summary line for each expired window that has extra refusals,
 * then erases every expired entry. scheduleClosing() arms the single-shot m_closing timer for the
 * soonest window that still has extras, so a summary comes even if no further refusal arrives.
 * log() also runs closeWindows() itself when a window is over or the table is full, and
 * printable() escapes and cuts every reason before it is written.
 */
#include "modules/visualstudio/ListenerRefusalLog.h"

#include "platform/DebugHelper.h"

#include <QHostAddress>

#include <algorithm>

namespace {

// Characters that would not show as themselves in a log line: controls
// (a line break among them), format characters (the bidirectional
// overrides and isolates among them), separators of lines and paragraphs,
// and halves of a character.
bool isHidden(char32_t c)
{
    // Judged by Unicode general category. printable() passes a joined surrogate pair as one code
    // point, so only a lone half reaches Other_Surrogate.
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString escaped(char32_t c)
{
    const QString digits = QString::number(uint(c), 16).toUpper();
    return c > 0xffff ? QStringLiteral("\\U") + digits.rightJustified(8, QLatin1Char('0'))
                      : QStringLiteral("\\u") + digits.rightJustified(4, QLatin1Char('0'));
}

} // namespace

ListenerRefusalLog::ListenerRefusalLog(std::chrono::milliseconds window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    // Single-shot: after each firing, closeWindows() calls scheduleClosing() to arm it again for
    // the next window that has extras.
    m_closing.setSingleShot(true);
    connect(&m_closing, &QTimer::timeout, this, &ListenerRefusalLog::closeWindows);
}

void ListenerRefusalLog::log(const QHostAddress &peer, const QString &reason)
{
    QString key = peer.toString();
    auto found = m_counts.find(key);
    // An expired window for this peer, or a full table with no slot for a new peer, first flushes
    // every expired window. This can free slots, and it erases the peer's own stale entry so that
    // a fresh window starts.
    if ((found != m_counts.end() && found->since.hasExpired(m_window.count()))
        || (found == m_counts.end() && m_counts.size() >= MaxPeers)) {
        closeWindows();
        found = m_counts.find(key);
    }
    // Still full after the flush: the refusal is counted under the empty key, which is shared by
    // all further peers, so the table never holds more than MaxPeers entries plus that one.
    if (found == m_counts.end() && m_counts.size() >= MaxPeers) {
        key.clear();
        found = m_counts.find(key);
    }
    if (found == m_counts.end()) {
        found = m_counts.insert(key, Count());
        // The window is timed from this peer's first refusal, not from the timer.
        found->since.start();
    }
    if (found->logged < PerWindow) {
        ++found->logged;
        DebugHelper::singleton()->logMessage(
            QStringLiteral("The build listener refused a request: %1").arg(printable(reason)));
        return;
    }
    ++found->more;
    found->last = reason;
    // An armed timer is left as it is. A window that ends before it fires is summarised when it
    // does fire, or at the next log() call.
    if (!m_closing.isActive())
        scheduleClosing();
}

void ListenerRefusalLog::closeWindows()
{
    for (auto it = m_counts.begin(); it != m_counts.end();) {
        if (!it->since.hasExpired(m_window.count())) {
            ++it;
            continue;
        }
        if (it->more > 0) {
            DebugHelper::singleton()->logMessage(
                QStringLiteral("The build listener refused %1 more requests from %2 within %3 s; "
                               "the last: %4")
                    .arg(it->more)
                    .arg(it.key().isEmpty() ? QStringLiteral("other peers") : it.key())
                    .arg(double(m_window.count()) / 1000.0)
                    .arg(printable(it->last)));
        }
        // Erased even with nothing to report, so the slot is freed and the peer's next refusal
        // opens a fresh window.
        it = m_counts.erase(it);
    }
    // With no remaining window that has extras, the timer stays stopped.
    scheduleClosing();
}

void ListenerRefusalLog::scheduleClosing()
{
    qint64 soonest = -1;
    for (const Count &count : std::as_const(m_counts)) {
        if (count.more == 0)
            continue;
        const qint64 left = std::max<qint64>(m_window.count() - count.since.elapsed(), 0);
        soonest = soonest < 0 ? left : std::min(soonest, left);
    }
    // The extra millisecond is needed because hasExpired() wants elapsed strictly above the
    // window: a 60000 ms window started 59990 ms ago gives left 10 and a timer of 11.
    if (soonest >= 0)
        m_closing.start(int(soonest) + 1);
}

QString ListenerRefusalLog::printable(const QString &text)
{
    QString shown;
    for (qsizetype at = 0; at < text.size();) {
        // The cut is checked before each character, so the kept text can pass MaxText by one
        // escape: 299 characters then a six-character escape gives 305. The note gives the full
        // length in UTF-16 units.
        if (shown.size() >= MaxText) {
            shown += QStringLiteral("... (%1 characters)").arg(text.size());
            break;
        }
        char32_t c = text.at(at).unicode();
        qsizetype width = 1;
        // A valid pair is joined and then copied or escaped whole. A half without its partner
        // stays one unit and is escaped.
        if (text.at(at).isHighSurrogate() && at + 1 < text.size()
            && text.at(at + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
            width = 2;
        }
        if (c == U'\\')
            shown += QStringLiteral("\\\\");
        else if (isHidden(c))
            shown += escaped(c);
        else
            shown += QStringView(text).sliced(at, width);
        at += width;
    }
    return shown;
}
