#pragma once

#include "modules/visualstudio/SourceFileText.h"
#include "modules/visualstudio/SyntaxHighlight.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QList>
#include <QPointer>
#include <QSyntaxHighlighter>

#include <memory>

class QPlainTextEdit;
class QThreadPool;

// Colours a source editor by ranges found over its whole text
// (SyntaxHighlight::colour), so that a comment pattern may span lines:
// each block takes the parts of the ranges that fall inside it. Only the
// blocks that come into view are coloured (then kept), so a long file shows
// as soon as a plain one; the ranges are found again only when asked, not
// per keystroke.
//
// colour() reads the editor's text a slice at a time, finds the ranges
// away from the window's thread, on threads of their own, over the text as
// the file holds it (its own line endings, SourceFileText), and hands them
// back to be applied to the blocks in view: however long the text or the
// patterns, the window goes on, and paints. A run overtaken by a newer one,
// or whose text was edited meanwhile, is dropped, and one overtaken or whose
// highlighter goes stops where it is; colouring, scrolling and moving the
// cursor leave it running.
// Until the next run reports, an edit moves the ranges with the characters
// they cover, and the typed characters are left uncoloured.
// Owned by the editor's document; main thread only (the run itself holds
// only copies).
class SourceHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit SourceHighlighter(QPlainTextEdit *editor);
    ~SourceHighlighter() override;

    // Finds the ranges of the editor's text by the rules, then applies them.
    void colour(const SyntaxHighlight &rules, const SourceFileText &file);
    // A run of colour() has not reported yet.
    bool isColouring() const { return m_running; }

    // Replaces the ranges (in text order within each colour) and colours
    // the blocks in view.
    void setRanges(const QList<SyntaxHighlight::Range> &ranges);
    // The ranges applied, as the edits since have moved them.
    QList<SyntaxHighlight::Range> ranges() const;
    // Colours the blocks in view that are not coloured by the current ranges.
    void colourVisible();

    // The ranges grouped in layers whose ranges do not overlap, in order.
    using Layers = QList<QList<SyntaxHighlight::Range>>;
    static Layers layersOf(const QList<SyntaxHighlight::Range> &ranges);

    // The threads the runs find their ranges on: their own, never the shared
    // pool, where the window's painting waits for its parts of a fill.
    static QThreadPool &threads();

signals:
    // A run of colour() has ended: its ranges applied, or dropped.
    void colouringFinished();

protected:
    void highlightBlock(const QString &text) override;

private:
    // The characters read at one turn of the event loop.
    static constexpr int SliceCharacters = 16384;
    void readText(quint64 request, int position, const std::shared_ptr<QString> &text,
        const SyntaxHighlight &rules, const SourceFileText &file);
    void runEnded(QFuture<Layers> run);
    void apply(Layers layers);
    // An edit of the text: ranges of the text before it are moved.
    void edited(int position, int removed, int added);
    // Moves the ranges of a layer as an edit at `position` that removed and
    // added so many characters leaves them.
    static void moveBy(QList<SyntaxHighlight::Range> &layer, qsizetype position, qsizetype removed,
        qsizetype added);

    QPointer<QPlainTextEdit> m_editor;
    Layers m_layers;
    int m_generation = 0;
    bool m_colouring = false;
    // The edits of the text so far. The run under way (its number, its
    // matching once it has started) and the edits before it read the text.
    quint64 m_edits = 0;
    quint64 m_request = 0;
    QFuture<Layers> m_run;
    quint64 m_runEdits = 0;
    bool m_running = false;
};
