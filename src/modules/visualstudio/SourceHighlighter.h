#pragma once

#include "modules/visualstudio/SyntaxHighlight.h"

#include <QList>
#include <QPointer>
#include <QSyntaxHighlighter>

class QPlainTextEdit;

// Colours a source editor by ranges found over its whole text
// (SyntaxHighlight::colour), so that a comment pattern may span lines:
// each block takes the parts of the ranges that fall inside it. Only the
// blocks that come into view are coloured (then kept), so a long file shows
// as soon as a plain one; the ranges are found again only when asked
// (setRanges), not per keystroke. Owned by the editor's document; main
// thread only.
class SourceHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit SourceHighlighter(QPlainTextEdit *editor);

    // Replaces the ranges (in text order within each colour) and colours
    // the blocks in view.
    void setRanges(const QList<SyntaxHighlight::Range> &ranges);
    const QList<SyntaxHighlight::Range> &ranges() const { return m_ranges; }
    // Colours the blocks in view that are not coloured by the current ranges.
    void colourVisible();

protected:
    void highlightBlock(const QString &text) override;

private:
    QPointer<QPlainTextEdit> m_editor;
    // Ranges grouped in layers whose ranges do not overlap, in order.
    QList<QList<SyntaxHighlight::Range>> m_layers;
    QList<SyntaxHighlight::Range> m_ranges;
    int m_generation = 0;
    bool m_colouring = false;
};
