#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The colouring rules of one source document as the Visual Studio machine
// sends them with the text: keywords (joined into one pattern, not escaped)
// and one comment pattern, plus the line to jump to after the first
// colouring (0: none). colour() finds every coloured range of a text at once
// over the whole text, so a comment may run over several lines.
//
// Each pattern finds what a global match of it finds. A pattern that does
// not compile colours nothing (nor does one too large for the engine once a
// callout stands before each of its items, some ten thousand characters);
// where the regex engine gives up (one of its limits), the matches found
// before stay, as a global match ends there. The stack of the engine's
// machine code holds comments of millions of characters (where a repeat
// keeps a frame for each character); where a limit on the address space
// leaves no room for it, a smaller one or the interpreter colours them,
// within the same budget. The engine looks at the time budget
// and the caller's stop from inside its calls, at those callouts, so that a
// pattern stops soon after its budget (colouring nothing) or its stop,
// whatever it is. Keywords that are all plain words (no metacharacter, no
// escape) are looked at where each attempt starts instead, as a word cannot
// scan the text; empty keywords are left out wherever they change no match.
// Plain value; any thread.
class SyntaxHighlight
{
public:
    // Asked now and then while the engine runs: true to give up (nothing is
    // coloured).
    using Stop = std::function<bool()>;

    struct Range
    {
        qsizetype start = 0;
        qsizetype length = 0;
        QColor colour;
        bool operator==(const Range &other) const = default;
    };

    // The keywords text split at each CR LF (a trailing one leaves an empty
    // keyword), the comment pattern as given.
    static SyntaxHighlight fromBridge(const QString &keywords, const QString &comments);

    QStringList keywords;
    QString comments;
    quint32 highlightLine = 0;

    bool hasRules() const;
    // Turns the two-character sequences backslash-r and backslash-n of the
    // comment pattern into real line breaks (once: the result has none left).
    void normaliseComments();
    // The keyword ranges (blue) then the comment ranges (green), each list in
    // text order; a keyword inside a comment is covered by both, the comment
    // applied last.
    QList<Range> colour(const QString &text, const Stop &stop = {});

    static QColor keywordColour();
    static QColor commentColour();
    // The longest a pattern may run over one text before it counts as
    // running away: milliseconds of processor time of the thread that
    // matches, however many other passes or programs share its processor.
    static constexpr int TimeBudget = 2000;

    // Every match of `pattern` in `text`, as a global match finds them, or
    // nothing when the pattern does not compile, runs past the budget or is
    // stopped.
    static QList<Range> matches(
        const QString &pattern, const QString &text, const QColor &colour, const Stop &stop = {});
};
