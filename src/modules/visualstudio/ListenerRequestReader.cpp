/*
 * Frames requests with a three-state machine. In Head, read() gathers lines into m_head until the
 * empty line that ends a head; judgeHead() then parses the whole head at once and sets the body's
 * length. In Body, exactly that many bytes are copied into m_request before it is answered.
 * Refused stops all reading. The helpers in the unnamed namespace check the token, target and
 * digit grammar and build refusal verdicts. m_head is bounded by MaxHead while it is still
 * arriving, and judgeHead() only ever sees a complete head.
 */
#include "modules/visualstudio/ListenerRequestReader.h"

#include "modules/visualstudio/Listener.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// A token's characters (field names, methods).
bool isTokenCharacter(char c)
{
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenCharacter);
}

bool isDigits(QByteArrayView text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A request target is visible ASCII, without blanks.
bool isTarget(QByteArrayView text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < '\x7f'; });
}

bool isControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Tab is the one control byte allowed, as a blank within field values. DEL counts as a control
    // byte.
    return (byte < 0x20 && c != '\t') || byte == 0x7f;
}

// Walks the comma-separated elements, trimmed and compared case-insensitively: "Keep-Alive,
// Upgrade" holds "keep-alive". The loop runs until at passes the size, so an empty last element is
// checked as well.
bool hasToken(QByteArrayView list, QByteArrayView token)
{
    qsizetype at = 0;
    while (at <= list.size()) {
        qsizetype comma = list.indexOf(',', at);
        if (comma < 0)
            comma = list.size();
        if (list.sliced(at, comma - at).trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
        at = comma + 1;
    }
    return false;
}

ListenerRequestReader::Verdict refusal(const QByteArray &status, const QString &reason)
{
    ListenerRequestReader::Verdict verdict;
    verdict.refusal = status;
    verdict.reason = reason;
    return verdict;
}

ListenerRequestReader::Verdict malformed(const char *what)
{
    return refusal(
        "400 Bad Request", QStringLiteral("malformed head: %1").arg(QLatin1String(what)));
}

} // namespace

QList<ListenerRequestReader::Verdict> ListenerRequestReader::read(QByteArrayView bytes)
{
    QList<Verdict> verdicts;
    qsizetype at = 0;
    // Each pass consumes either body bytes or one line, or the rest of the piece when it holds no
    // LF.
    while (at < bytes.size() && m_state != State::Refused) {
        if (m_state == State::Body) {
            // Takes only what the body still lacks. Bytes past it begin the next head on the next
            // pass.
            const qsizetype taken = qsizetype(std::min<qint64>(m_bodyLeft, bytes.size() - at));
            m_request.body.append(bytes.sliced(at, taken));
            at += taken;
            m_bodyLeft -= taken;
            if (m_bodyLeft == 0) {
                // std::exchange hands over the finished request and leaves m_request empty for the
                // next one.
                verdicts.append(std::exchange(m_request, {}));
                m_state = State::Head;
            }
            continue;
        }
        const qsizetype lineEnd = bytes.indexOf('\n', at);
        const qsizetype next = lineEnd < 0 ? bytes.size() : lineEnd + 1;
        // Checked before appending, with a partial line counted too, so m_head never grows past
        // MaxHead: with 65530 bytes held, a 10-byte line is refused.
        if (m_head.size() + (next - at) > MaxHead) {
            m_head.clear();
            m_state = State::Refused;
            // -1: how much more the refused request would send is unknown.
            m_bodyLeft = -1;
            verdicts.append(refusal(
                "431 Request Header Fields Too Large", QStringLiteral("header too large")));
            break;
        }
        m_head.append(bytes.sliced(at, next - at));
        at = next;
        // A piece that ends mid-line waits in m_head for the next read().
        if (lineEnd < 0)
            continue;
        // Empty lines before a request line are skipped.
        if (m_head == "\n" || m_head == "\r\n") {
            m_head.clear();
            continue;
        }
        // A head ends with an empty line: LF, or CR LF, right after the previous line's LF.
        if (!m_head.endsWith("\n\n") && !m_head.endsWith("\n\r\n"))
            continue;
        qint64 length = 0;
        Verdict verdict = judgeHead(&length);
        m_head.clear();
        if (verdict.isRefused()) {
            m_state = State::Refused;
            // The rest of these bytes count as the refused body's first.
            m_bodyLeft = length > 0 ? std::max<qint64>(length - (bytes.size() - at), 0) : -1;
            verdicts.append(verdict);
        } else if (length == 0) {
            verdicts.append(verdict);
        } else {
            // The held copy has the flag cleared, so the verdict given once the body is whole is a
            // plain request.
            if (verdict.expectsContinue)
                verdicts.append(verdict);
            verdict.expectsContinue = false;
            m_request = verdict;
            m_bodyLeft = length;
            m_state = State::Body;
        }
    }
    return verdicts;
}

ListenerRequestReader::Verdict ListenerRequestReader::judgeHead(qint64 *length) const
{
    // Its lines, each without its LF or CR LF; the last one is the empty
    // line that ends the head.
    QList<QByteArrayView> lines;
    // m_head always ends in LF here, so indexOf never returns -1.
    for (qsizetype at = 0; at < m_head.size();) {
        const qsizetype end = m_head.indexOf('\n', at);
        QByteArrayView line(m_head.constData() + at, end - at);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        at = end + 1;
    }
    for (const QByteArrayView line : lines) {
        for (const char c : line) {
            // Any CR still present is not the one just before an LF, which was chopped.
            if (c == '\r')
                return malformed("CR without LF");
            if (isControl(c))
                return malformed("control byte");
        }
    }

    // method SP target SP version, one blank each.
    const QByteArrayView requestLine = lines.first();
    const qsizetype firstBlank = requestLine.indexOf(' ');
    // Only the first two blanks are located. A third blank falls into version and fails the exact
    // comparison, and a doubled blank gives an empty target that isTarget() refuses.
    const qsizetype secondBlank = firstBlank < 0 ? -1 : requestLine.indexOf(' ', firstBlank + 1);
    if (secondBlank < 0)
        return malformed("request line");
    const QByteArrayView method = requestLine.first(firstBlank);
    const QByteArrayView target = requestLine.sliced(firstBlank + 1, secondBlank - firstBlank - 1);
    const QByteArrayView version = requestLine.sliced(secondBlank + 1);
    if (!isToken(method) || !isTarget(target) || (version != "HTTP/1.1" && version != "HTTP/1.0"))
        return malformed("request line");

    Verdict verdict;
    verdict.method = method.toByteArray();
    verdict.target = target.toByteArray();
    bool lengthGiven = false;
    bool lengthUnclear = false;
    bool withEncoding = false;
    bool keepAlive = false;
    bool close = false;
    bool expectsContinue = false;
    qint64 declared = 0;
    // Field lines run from the second line up to the final empty line, which is excluded.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QByteArrayView line = lines.at(i);
        if (line.startsWith(' ') || line.startsWith('\t'))
            return malformed("folded line");
        const qsizetype colon = line.indexOf(':');
        // isToken() on the name also refuses a blank before the colon, as in "Host :".
        if (colon < 0 || !isToken(line.first(colon)))
            return malformed("field name");
        // Checked after the name, so a malformed line is reported as such; since i counts fields
        // from 1, the 101st field is refused.
        if (i > MaxFields)
            return malformed("too many fields");
        const QByteArrayView name = line.first(colon);
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            if (!isDigits(value)) {
                lengthUnclear = true;
                continue;
            }
            // Counted up to where another digit could overflow it: a
            // larger count is taken as that one.
            constexpr qint64 Largest = (std::numeric_limits<qint64>::max() - 9) / 10;
            qint64 count = 0;
            for (const char c : value)
                count = std::min<qint64>(count * 10 + (c - '0'), Largest);
            // A repeated, equal Content-Length is accepted. Differing ones make the length
            // unclear.
            if (lengthGiven && count != declared)
                lengthUnclear = true;
            lengthGiven = true;
            declared = count;
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            withEncoding = true;
        } else if (name.compare("Connection", Qt::CaseInsensitive) == 0) {
            // Tokens accumulate over repeated Connection fields; close decides closes even when
            // keep-alive is also given.
            close = close || hasToken(value, "close");
            keepAlive = keepAlive || hasToken(value, "keep-alive");
        } else if (name.compare("Expect", Qt::CaseInsensitive) == 0) {
            expectsContinue = expectsContinue || hasToken(value, "100-continue");
        }
    }
    // Transfer-Encoding is judged before any length, so a head with both gets 411.
    if (withEncoding)
        return refusal("411 Length Required", QStringLiteral("body without a length"));
    // Where the body ends would be a guess: the next request's head could not
    // be found for sure.
    if (lengthUnclear)
        return refusal("400 Bad Request", QStringLiteral("body length unclear"));
    // The only refusal that sets *length; every other refusal leaves the caller's 0.
    if (declared > Listener::MaxBody) {
        // What the peer may send all the same is read to its end.
        *length = declared;
        return refusal("413 Content Too Large",
            QStringLiteral("body too large (over %1 bytes)").arg(Listener::MaxBody));
    }
    // HTTP/1.0 closes unless keep-alive was asked for, while close is honoured for either version.
    verdict.closes = close || (version == "HTTP/1.0" && !keepAlive);
    // An HTTP/1.0 sender cannot be waiting for the go-ahead, and without a
    // body there is nothing to wait for.
    verdict.expectsContinue = expectsContinue && version == "HTTP/1.1" && declared > 0;
    *length = declared;
    return verdict;
}
