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

QList<SyntaxHighlight::Range> SyntaxHighlight::matches(
    const QString &pattern, const QString &text, const QColor &colour)
{
    // Word boundaries by Unicode, as the machine's own engine reads them.
    const QRegularExpression expression(pattern, QRegularExpression::UseUnicodePropertiesOption);
    if (!expression.isValid())
        return {};
    QList<Range> found;
    QElapsedTimer clock;
    clock.start();
    QRegularExpressionMatchIterator it = expression.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // An invalid match is the engine giving up (its match limit).
        if (!match.isValid() || clock.elapsed() > TimeBudget)
            return {};
        if (match.capturedLength() > 0)
            found.append({ match.capturedStart(), match.capturedLength(), colour });
    }
    if (!it.isValid())
        return {};
    return found;
}

QList<SyntaxHighlight::Range> SyntaxHighlight::colour(const QString &text)
{
    QList<Range> ranges;
    if (!keywords.isEmpty()) {
        const QString pattern = QStringLiteral("\\b(%1)\\b").arg(keywords.join(QLatin1Char('|')));
        ranges += matches(pattern, text, keywordColour());
    }
    if (!comments.isEmpty()) {
        normaliseComments();
        ranges += matches(comments, text, commentColour());
    }
    return ranges;
}
