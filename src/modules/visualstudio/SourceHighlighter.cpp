#include "modules/visualstudio/SourceHighlighter.h"

#include <QPlainTextEdit>
#include <QTextBlockUserData>
#include <QTextCharFormat>
#include <QTextDocument>

#include <algorithm>

namespace {

// Marks a block coloured by the ranges of one generation.
class ColouredBlock : public QTextBlockUserData
{
public:
    explicit ColouredBlock(int generation)
        : generation(generation)
    {
    }
    int generation;
};

int generationOf(const QTextBlock &block)
{
    const auto *data = static_cast<const ColouredBlock *>(block.userData());
    return data ? data->generation : 0;
}

} // namespace

SourceHighlighter::SourceHighlighter(QPlainTextEdit *editor)
    : QSyntaxHighlighter(editor->document())
    , m_editor(editor)
{
    connect(editor, &QPlainTextEdit::updateRequest, this, [this] { colourVisible(); });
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
    ++m_generation;
    colourVisible();
}

void SourceHighlighter::colourVisible()
{
    if (!m_editor || m_colouring)
        return;
    QWidget *viewport = m_editor->viewport();
    QTextBlock block = m_editor->cursorForPosition(QPoint(0, 0)).block();
    const QTextBlock last
        = m_editor->cursorForPosition(QPoint(viewport->width(), viewport->height())).block();
    m_colouring = true;
    for (; block.isValid(); block = block.next()) {
        if (generationOf(block) != m_generation)
            rehighlightBlock(block);
        if (block == last)
            break;
    }
    m_colouring = false;
}

void SourceHighlighter::highlightBlock(const QString &text)
{
    // Outside colourVisible, only a block already coloured (one being
    // edited) is coloured again: the rest waits until it comes into view.
    const QTextBlock block = currentBlock();
    if (!m_colouring && generationOf(block) != m_generation)
        return;
    setCurrentBlockUserData(new ColouredBlock(m_generation));
    const qsizetype from = block.position();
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
