#pragma once

#include "modules/visualstudio/SyntaxHighlight.h"

#include <QList>
#include <QSyntaxHighlighter>

// Colours a source document by ranges found over its whole text
// (SyntaxHighlight::colour), so that a comment pattern may span lines:
// each block takes the parts of the ranges that fall inside it. The ranges
// are found again only when asked (setRanges), not per keystroke. Owned by
// its document; main thread only.
class SourceHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit SourceHighlighter(QTextDocument *document);

    // Replaces the ranges (in text order within each colour) and colours
    // the document again.
    void setRanges(const QList<SyntaxHighlight::Range> &ranges);
    const QList<SyntaxHighlight::Range> &ranges() const { return m_ranges; }

protected:
    void highlightBlock(const QString &text) override;

private:
    // Ranges grouped in layers whose ranges do not overlap, in order.
    QList<QList<SyntaxHighlight::Range>> m_layers;
    QList<SyntaxHighlight::Range> m_ranges;
};
