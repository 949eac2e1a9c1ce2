#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The text of a source file as it was loaded, against which the editor's
// text is written back. The editor splits a text into blocks at CR LF, a lone
// CR, LF, U+2029 and its frame marks (U+FDD0, U+FDD1) and keeps none of them;
// every other character (a no-break space, U+2028) stays in its block as it
// is. store() turns the editor's blocks back into the file's text: each block
// that is one of the loaded lines, in order, ends as that line ended (however
// much of the text changed, and only ever a block equal to the line), and
// every other block (edited or new) with the file's usual line ending, so
// that a file is written back with its own line endings and characters and
// only the lines the user changed differ. The text always reads back as the
// blocks it was made of: where a lone CR would meet the LF of an empty block
// after it, and the two be read as one line break, one of the two endings
// changes (a new or edited block's when either is one, otherwise the CR
// becomes CR LF).
//
// An immutable value; any thread.
class SourceFileText
{
public:
    // The file's text for the editor's blocks, and where each block starts
    // in it and in the editor.
    struct Stored
    {
        QString text;
        QList<qsizetype> fileStarts;
        QList<qsizetype> documentStarts;
        QList<qsizetype> lengths;

        // The editor's position of a position in `text`: a position inside
        // a line ending of two characters is the block's end, or the next
        // block's start.
        qsizetype documentPosition(qsizetype position) const;
    };

    SourceFileText() = default;
    explicit SourceFileText(const QString &text);

    // The editor's blocks of a text.
    static QStringList blocksOf(const QString &text);
    // The blocks of QTextDocument::toRawText(), which ends each one but the
    // last with U+2029.
    static QStringList rawBlocks(const QString &raw);

    // The ending of most of the loaded lines; LF for a text of one line.
    QString lineEnding() const { return m_ending; }
    Stored store(const QStringList &blocks) const;

private:
    // The loaded lines and the ending of each but the last.
    QStringList m_lines;
    QStringList m_endings;
    QString m_ending = QStringLiteral("\n");
    bool m_uniform = true;
};
