#include "modules/visualstudio/SyntaxHighlight.h"

#include <QElapsedTimer>
#include <QRegularExpression>

SyntaxHighlight SyntaxHighlight::fromBridge(const QString &keywords, const QString &comments)
{
    SyntaxHighlight syntax;
    syntax.keywords = keywords.split(QStringLiteral("\r\n"));
    syntax.comments = comments;
    return syntax;
}

bool SyntaxHighlight::hasRules() const
{
    return !keywords.isEmpty() || !comments.isEmpty();
}

void SyntaxHighlight::normaliseComments()
{
    comments.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    comments.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

QColor SyntaxHighlight::keywordColour()
{
    return QColor(0, 0, 255);
}

QColor SyntaxHighlight::commentColour()
{
    return QColor(0, 128, 0);
}

namespace {

// The start positions one call into the engine tries (after the first).
constexpr int Window = 256;

// The items that must open a pattern ("(*CRLF)", "(*LIMIT_MATCH=10)"...).
qsizetype leadingItems(const QString &pattern)
{
    const QRegularExpression items(
        QStringLiteral(R"(^(?:\(\*(?:UTF|UCP|CR|LF|CRLF|ANYCRLF|ANY|NUL|BSR_ANYCRLF|BSR_UNICODE)"
                       R"(|NOTEMPTY|NOTEMPTY_ATSTART|NO_AUTO_POSSESS|NO_DOTSTAR_ANCHOR|NO_JIT)"
                       R"(|NO_START_OPT|LIMIT_(?:DEPTH|HEAP|MATCH|RECURSION)=\d+)\))*)"));
    return items.match(pattern).capturedLength();
}

// How the start positions of a pattern are tried.
enum class Road {
    // A window of start positions per call.
    Windowed,
    // One start position per call: the pattern refers to itself or holds a
    // backtracking verb, which a window around it would change.
    OnePosition,
    // From the offset to the text's end per call, as a global match does:
    // where the next attempt starts depends on the previous one ((*SKIP),
    // (*COMMIT)) or on where the call starts (\G).
    FromOffset,
};

Road roadOf(const QString &pattern)
{
    Road road = Road::Windowed;
    const QStringView view(pattern);
    for (qsizetype i = leadingItems(pattern); i < view.size(); ++i) {
        const QStringView rest = view.mid(i);
        if (rest.startsWith(u"\\Q")) {
            // Quoted to the next \E: no item inside.
            const qsizetype end = pattern.indexOf(QLatin1String("\\E"), i + 2);
            if (end < 0)
                break;
            i = end + 1;
        } else if (rest.startsWith(u"\\G")) {
            return Road::FromOffset;
        } else if (rest.startsWith(u"\\g<") || rest.startsWith(u"\\g'")) {
            road = Road::OnePosition;
            ++i;
        } else if (rest.startsWith(u'\\')) {
            ++i;
        } else if (rest.startsWith(u"(*SKIP") || rest.startsWith(u"(*COMMIT")) {
            return Road::FromOffset;
        } else if (rest.startsWith(u"(*") || rest.startsWith(u"(?R") || rest.startsWith(u"(?&")
            || rest.startsWith(u"(?P>")) {
            road = Road::OnePosition;
        } else if (rest.startsWith(u"(?")) {
            // (?1), (?+1), (?-1)
            const QStringView number = rest.mid(2);
            const qsizetype digit = number.startsWith(u'+') || number.startsWith(u'-') ? 1 : 0;
            if (number.size() > digit && number.at(digit).isDigit())
                road = Road::OnePosition;
        }
    }
    return road;
}

// The position `count` characters (code points) after `from`.
qsizetype advance(const QString &text, qsizetype from, int count)
{
    for (; count > 0 && from < text.size(); --count) {
        const bool pair = text.at(from).isHighSurrogate() && from + 1 < text.size()
            && text.at(from + 1).isLowSurrogate();
        from += pair ? 2 : 1;
    }
    return from;
}

QList<SyntaxHighlight::Range> fromOffset(const QRegularExpression &pattern,
    const QRegularExpression &notEmpty, const QString &text, const QColor &colour,
    const SyntaxHighlight::Stop &stop)
{
    // The calls a global match makes: each from where the previous match
    // ended to the text's end, which ends the matching when it finds
    // nothing; after an empty match, first one that is not empty at the same
    // position, then from the next character on.
    QList<SyntaxHighlight::Range> found;
    QElapsedTimer clock;
    clock.start();
    QRegularExpression::MatchOptions check = QRegularExpression::NoMatchOption;
    qsizetype offset = 0;
    bool afterEmpty = false;
    while (true) {
        if ((stop && stop()) || clock.elapsed() > SyntaxHighlight::TimeBudget)
            return {};
        const QRegularExpressionMatch match = afterEmpty
            ? notEmpty.match(text, offset, QRegularExpression::NormalMatch,
                check | QRegularExpression::AnchorAtOffsetMatchOption)
            : pattern.match(text, offset, QRegularExpression::NormalMatch, check);
        // The engine gave up (its match limit).
        if (!match.isValid())
            return {};
        check = QRegularExpression::DontCheckSubjectStringMatchOption;
        if (!match.hasMatch()) {
            if (!afterEmpty || offset >= text.size())
                break;
            offset = advance(text, offset, 1);
            afterEmpty = false;
            continue;
        }
        if (match.capturedLength() > 0)
            found.append({ match.capturedStart(), match.capturedLength(), colour });
        offset = match.capturedEnd();
        afterEmpty = match.capturedLength() == 0;
    }
    return found;
}

} // namespace

QList<SyntaxHighlight::Range> SyntaxHighlight::matches(
    const QString &pattern, const QString &text, const QColor &colour, const Stop &stop)
{
    // Word boundaries by Unicode, as the machine's own engine reads them.
    const auto options = QRegularExpression::UseUnicodePropertiesOption;
    if (!QRegularExpression(pattern, options).isValid())
        return {};
    const Road road = roadOf(pattern);
    const QString notEmpty = QStringLiteral("(*NOTEMPTY_ATSTART)");
    const QRegularExpression single(pattern, options);
    const QRegularExpression singleNotEmpty(notEmpty + pattern, options);
    if (road == Road::FromOffset)
        return fromOffset(single, singleNotEmpty, text, colour, stop);

    // A global match hands the whole rest of the text to one call, which may
    // try every start position up to the engine's match limit before it
    // returns. Here a call tries the start positions of a window only: the
    // pattern follows a lazy skip of up to Window characters from where the
    // call starts (\G), and \K starts the match after the skip. After an empty
    // match the next call may not match empty where it starts, as a global
    // match goes on.
    const qsizetype lead = leadingItems(pattern);
    const QString windowedPattern = road == Road::Windowed
        ? pattern.left(lead) + QStringLiteral("\\G[\\s\\S]{0,") + QString::number(Window)
            + QStringLiteral("}?\\K(?:") + pattern.mid(lead) + QLatin1Char(')')
        : QString();
    const QRegularExpression windowed(windowedPattern, options);
    const QRegularExpression windowedNotEmpty(notEmpty + windowedPattern, options);
    // One start position per call: for a pattern a window would change,
    // where the window does not compile (a comment of extended syntax
    // swallowing its closing parenthesis), and over a window whose positions
    // together ran past the match limit.
    qsizetype singleUntil = road == Road::Windowed && windowed.isValid() ? -1 : text.size() + 1;

    QList<Range> found;
    QElapsedTimer clock;
    clock.start();
    // The first call that completes has checked that the text is valid
    // UTF-16; the others need not check it again.
    QRegularExpression::MatchOptions check = QRegularExpression::NoMatchOption;
    qsizetype offset = 0;
    bool afterEmpty = false;
    while (offset <= text.size()) {
        if ((stop && stop()) || clock.elapsed() > TimeBudget)
            return {};
        const bool one = offset < singleUntil;
        const QRegularExpression &expression = one ? (afterEmpty ? singleNotEmpty : single)
                                                   : (afterEmpty ? windowedNotEmpty : windowed);
        const QRegularExpressionMatch match
            = expression.match(text, offset, QRegularExpression::NormalMatch,
                check
                    | (one ? QRegularExpression::AnchorAtOffsetMatchOption
                           : QRegularExpression::NoMatchOption));
        // An invalid match is the engine giving up (its match limit): at one
        // position the pattern runs away.
        if (!match.isValid()) {
            if (one)
                return {};
            singleUntil = advance(text, offset, Window + 1);
            continue;
        }
        check = QRegularExpression::DontCheckSubjectStringMatchOption;
        if (!match.hasMatch()) {
            if (offset >= text.size())
                break;
            offset = advance(text, offset, one ? 1 : Window + 1);
            afterEmpty = false;
        } else if (match.capturedLength() > 0) {
            found.append({ match.capturedStart(), match.capturedLength(), colour });
            offset = match.capturedEnd();
            afterEmpty = false;
        } else {
            offset = match.capturedStart();
            afterEmpty = true;
        }
    }
    return found;
}

QList<SyntaxHighlight::Range> SyntaxHighlight::colour(const QString &text, const Stop &stop)
{
    QList<Range> ranges;
    if (!keywords.isEmpty()) {
        const QString pattern = QStringLiteral("\\b(%1)\\b").arg(keywords.join(QLatin1Char('|')));
        ranges += matches(pattern, text, keywordColour(), stop);
    }
    if (!comments.isEmpty()) {
        normaliseComments();
        ranges += matches(comments, text, commentColour(), stop);
    }
    return ranges;
}
