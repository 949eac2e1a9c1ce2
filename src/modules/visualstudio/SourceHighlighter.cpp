#include "modules/visualstudio/SourceHighlighter.h"

#include "platform/NamedThreadPool.h"

#include <QPlainTextEdit>
#include <QPromise>
#include <QTextBlockUserData>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <memory>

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
    : QSyntaxHighlighter(static_cast<QObject *>(editor->document()))
    , m_editor(editor)
{
    // Told of an edit before the highlighter colours the edited blocks, so
    // that they take the ranges as the edit moved them.
    connect(editor->document(), &QTextDocument::contentsChange, this, &SourceHighlighter::edited);
    setDocument(editor->document());
    connect(editor, &QPlainTextEdit::updateRequest, this, [this] { colourVisible(); });
}

SourceHighlighter::~SourceHighlighter()
{
    // A run still under way stops where it is, inside a call of the regex
    // engine too (SyntaxHighlight's stop); it holds nothing of ours.
    m_run.cancel();
}

void SourceHighlighter::colour(const SyntaxHighlight &rules, const SourceFileText &file)
{
    if (!m_editor)
        return;
    m_run.cancel();
    const quint64 request = ++m_request;
    QTextDocument *document = m_editor->document();
    m_runEdits = m_edits;
    m_running = true;
    auto text = std::make_shared<QString>();
    text->reserve(document->characterCount());
    readText(request, 0, text, rules, file);
}

void SourceHighlighter::readText(quint64 request, int position,
    const std::shared_ptr<QString> &text, const SyntaxHighlight &rules, const SourceFileText &file)
{
    if (request != m_request)
        return;
    // Edited while it was being read: what was read is no use.
    if (!m_editor || m_edits != m_runEdits) {
        m_running = false;
        emit colouringFinished();
        return;
    }
    // The text is read a slice at a time (its blocks ended by U+2029, as
    // QTextDocument::toRawText gives them), so that reading a long one never
    // holds the window either.
    QTextDocument *document = m_editor->document();
    const int length = document->characterCount() - 1;
    int end = std::min(position + SliceCharacters, length);
    if (end < length && document->characterAt(end - 1).isHighSurrogate())
        ++end;
    if (end > position) {
        QTextCursor cursor(document);
        cursor.setPosition(position);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        *text += cursor.selectedText();
    }
    if (end < length) {
        QTimer::singleShot(0, this, [this, request, end, text, rules, file] {
            readText(request, end, text, rules, file);
        });
        return;
    }

    auto promise = std::make_shared<QPromise<Layers>>();
    m_run = promise->future();
    auto *watcher = new QFutureWatcher<Layers>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, request] {
        watcher->deleteLater();
        // A run overtaken by a newer one was cancelled; the newer one reports.
        if (request == m_request)
            runEnded(watcher->future());
    });
    watcher->setFuture(m_run);
    threads().start(std::function<void()>([promise, text, rules, file] {
        promise->start();
        const SourceFileText::Stored stored = file.store(SourceFileText::rawBlocks(*text));
        SyntaxHighlight found = rules;
        QList<SyntaxHighlight::Range> ranges
            = found.colour(stored.text, [&promise] { return promise->isCanceled(); });
        if (!promise->isCanceled()) {
            // From the file's text back to the editor's, where a line
            // ending is one character whatever it is in the file.
            QList<SyntaxHighlight::Range> shownRanges;
            shownRanges.reserve(ranges.size());
            for (const SyntaxHighlight::Range &range : std::as_const(ranges)) {
                const qsizetype start = stored.documentPosition(range.start);
                const qsizetype end = stored.documentPosition(range.start + range.length);
                if (end > start)
                    shownRanges.append({ start, end - start, range.colour });
            }
            promise->addResult(layersOf(shownRanges));
        }
        promise->finish();
    }));
}

QThreadPool &SourceHighlighter::threads()
{
    // Each pass keeps a processor busy, up to its time budget: two at least,
    // so that on one processor a pattern that runs away does not hold the
    // colouring of every other page until its budget ends. The budget is
    // each pass's own processor time: passes that share a processor take
    // none of each other's.
    static NamedThreadPool pool(
        QStringLiteral("source colouring"), NamedThreadPool::perProcessor(2, 4));
    return pool;
}

void SourceHighlighter::runEnded(QFuture<Layers> run)
{
    m_running = false;
    m_run = QFuture<Layers>();
    // Ranges found over a text that has been edited since would colour the
    // wrong characters: the next colouring finds them again.
    if (!run.isCanceled() && run.resultCount() > 0 && m_editor && m_edits == m_runEdits) {
        apply(run.takeResult());
    }
    emit colouringFinished();
}

void SourceHighlighter::edited(int position, int removed, int added)
{
    ++m_edits;
    for (QList<SyntaxHighlight::Range> &layer : m_layers)
        moveBy(layer, position, removed, added);
}

void SourceHighlighter::moveBy(
    QList<SyntaxHighlight::Range> &layer, qsizetype position, qsizetype removed, qsizetype added)
{
    const qsizetype editEnd = position + removed;
    const qsizetype shift = added - removed;
    // The ranges that end before the edit stay. Of those the edit falls in,
    // the parts outside the removed characters stay on theirs (what is typed
    // is uncoloured); those after it move with their characters.
    const qsizetype first = std::partition_point(layer.cbegin(), layer.cend(),
                                [position](const SyntaxHighlight::Range &range) {
                                    return range.start + range.length <= position;
                                })
        - layer.cbegin();
    QList<SyntaxHighlight::Range> parts;
    qsizetype after = first;
    for (; after < layer.size() && layer.at(after).start < editEnd; ++after) {
        const SyntaxHighlight::Range &range = layer.at(after);
        const qsizetype end = range.start + range.length;
        if (range.start < position)
            parts.append({ range.start, position - range.start, range.colour });
        if (end > editEnd)
            parts.append({ editEnd + shift, end - editEnd, range.colour });
    }
    if (shift != 0) {
        for (auto it = layer.begin() + after; it != layer.end(); ++it)
            it->start += shift;
    }
    if (after > first || !parts.isEmpty()) {
        layer.remove(first, after - first);
        for (qsizetype i = 0; i < parts.size(); ++i)
            layer.insert(first + i, parts.at(i));
    }
}

QList<SyntaxHighlight::Range> SourceHighlighter::ranges() const
{
    QList<SyntaxHighlight::Range> all;
    for (const QList<SyntaxHighlight::Range> &layer : m_layers)
        all += layer;
    return all;
}

SourceHighlighter::Layers SourceHighlighter::layersOf(const QList<SyntaxHighlight::Range> &ranges)
{
    Layers layers;
    // One layer per colour run: keywords first, comments after, so a
    // comment is applied over a keyword inside it.
    for (const SyntaxHighlight::Range &range : ranges) {
        if (layers.isEmpty() || layers.last().isEmpty()
            || layers.last().last().colour != range.colour
            || layers.last().last().start + layers.last().last().length > range.start)
            layers.append(QList<SyntaxHighlight::Range>());
        layers.last().append(range);
    }
    return layers;
}

void SourceHighlighter::setRanges(const QList<SyntaxHighlight::Range> &ranges)
{
    // Ranges set here replace whatever a run under way would bring.
    ++m_request;
    m_run.cancel();
    apply(layersOf(ranges));
    if (m_running) {
        m_running = false;
        emit colouringFinished();
    }
}

void SourceHighlighter::apply(Layers layers)
{
    m_layers = std::move(layers);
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
