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
    const QRegularExpression items(QStringLiteral(R"(^(?:\(\*[A-Z_]+(?:=\d+)?\))*)"));
    return items.match(pattern).capturedLength();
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

} // namespace

QList<SyntaxHighlight::Range> SyntaxHighlight::matches(
    const QString &pattern, const QString &text, const QColor &colour, const Stop &stop)
{
    // Word boundaries by Unicode, as the machine's own engine reads them.
    const auto options = QRegularExpression::UseUnicodePropertiesOption;
    if (!QRegularExpression(pattern, options).isValid())
        return {};
    // A global match hands the whole rest of the text to one call, which may
    // try every start position up to the engine's match limit before it
    // returns. Here a call tries the start positions of a window only: the
    // pattern follows a lazy skip of up to Window characters from where the
    // call starts (\G), and \K starts the match after the skip. After an empty
    // match the next call may not match empty where it starts, as a global
    // match goes on.
    const qsizetype lead = leadingItems(pattern);
    const QString windowedPattern = pattern.left(lead) + QStringLiteral("\\G[\\s\\S]{0,")
        + QString::number(Window) + QStringLiteral("}?\\K(?:") + pattern.mid(lead)
        + QLatin1Char(')');
    const QString notEmpty = QStringLiteral("(*NOTEMPTY_ATSTART)");
    const QRegularExpression windowed(windowedPattern, options);
    const QRegularExpression windowedNotEmpty(notEmpty + windowedPattern, options);
    // One start position per call: where the window does not compile (a
    // comment of extended syntax swallowing its closing parenthesis), and
    // over a window whose positions together ran past the match limit.
    const QRegularExpression single(pattern, options);
    const QRegularExpression singleNotEmpty(notEmpty + pattern, options);
    qsizetype singleUntil = windowed.isValid() ? -1 : text.size() + 1;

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
