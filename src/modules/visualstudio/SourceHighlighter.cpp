#include "modules/visualstudio/SourceHighlighter.h"

#include <QTextCharFormat>
#include <QTextDocument>

#include <algorithm>

SourceHighlighter::SourceHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
}

void SourceHighlighter::setRanges(const QList<SyntaxHighlight::Range> &ranges)
{
    m_ranges = ranges;
    m_layers.clear();
    // One layer per colour run: keywords first, comments after, so a
    // comment is applied over a keyword inside it.
    for (const SyntaxHighlight::Range &range : ranges) {
        if (m_layers.isEmpty() || m_layers.last().isEmpty()
            || m_layers.last().last().colour != range.colour
            || m_layers.last().last().start + m_layers.last().last().length > range.start)
            m_layers.append(QList<SyntaxHighlight::Range>());
        m_layers.last().append(range);
    }
    rehighlight();
}

void SourceHighlighter::highlightBlock(const QString &text)
{
    const qsizetype from = currentBlock().position();
    const qsizetype to = from + text.size();
    for (const QList<SyntaxHighlight::Range> &layer : std::as_const(m_layers)) {
        // The first range that ends after the block's start.
        auto it = std::partition_point(
            layer.begin(), layer.end(), [from](const SyntaxHighlight::Range &range) {
                return range.start + range.length <= from;
            });
        for (; it != layer.end() && it->start < to; ++it) {
            const qsizetype start = std::max(it->start, from);
            const qsizetype end = std::min(it->start + it->length, to);
            if (end <= start)
                continue;
            QTextCharFormat format;
            format.setForeground(it->colour);
            setFormat(int(start - from), int(end - start), format);
        }
    }
}
