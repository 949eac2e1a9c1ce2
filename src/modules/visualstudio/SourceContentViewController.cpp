/*
 * Builds a source page as a borderless scroll area around a fixed-font, unwrapped plain-text
 * editor with a SourceHighlighter on it, and shrinks or restores that page as the platform's
 * on-screen keyboard appears and goes. Text goes in through setText, which also records the loaded
 * file in m_file, and comes out through text(), which rebuilds the file's text from the editor's
 * blocks; markSaved moves that record forward after a save. Colouring runs through
 * keywordHighlight when asked, and again when an edited editor loses focus while there are rules,
 * and it takes up any pending jump line once. Accessors that touch the editor load the view first.
 */
#include "modules/visualstudio/SourceContentViewController.h"

#include "modules/visualstudio/SourceHighlighter.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "utilities/ExceptionGuard.h"
#include "views/navigation/NavigationController.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>

SourceContentViewController::SourceContentViewController(QObject *parent)
    : ViewController(parent)
{
}

SourceContentViewController::~SourceContentViewController() = default;

void SourceContentViewController::loadView()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollView = new QScrollArea(page);
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_source = new QPlainTextEdit;
    m_source->setObjectName(QStringLiteral("source"));
    m_source->setAccessibleName(tr("Source"));
    m_source->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_source->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QPalette palette = m_source->palette();
    palette.setColor(QPalette::Base, QColor(234, 234, 234));
    palette.setColor(QPalette::Text, Qt::black);
    m_source->setPalette(palette);
    // The filter lets eventFilter see the editor's focus-out, when colouring is redone.
    m_source->installEventFilter(this);
    m_scrollView->setWidget(m_source);
    layout->addWidget(m_scrollView);
    m_highlighter = new SourceHighlighter(m_source);
    setView(page);
    // The on-screen keyboard, where the platform has one.
    connect(QGuiApplication::inputMethod(), &QInputMethod::keyboardRectangleChanged, this, [this] {
        // Only a focused editor on a page already placed in a parent reacts; the keyboard frame is
        // mapped into that parent's coordinates.
        if (!m_source || !m_source->hasFocus() || !view()->parentWidget())
            return;
        const QRectF shown = QGuiApplication::inputMethod()->keyboardRectangle();
        const QWidget *parent = view()->parentWidget();
        const QRectF end(parent->mapFromGlobal(shown.topLeft().toPoint()), shown.size());
        const qreal toolbar = m_workspace && m_workspace->navigationController()
            ? m_workspace->navigationController()->toolbar()->height()
            : 0;
        // An empty frame is a hide; it is handed the frame stored at the show, so the same height
        // is given back.
        if (shown.isEmpty())
            keyboardWillHide(m_keyboard, toolbar);
        else
            keyboardWillShow(end, toolbar);
    });
}

void SourceContentViewController::keyboardWillShow(const QRectF &keyboardEnd, qreal toolbarHeight)
{
    guarded([&] {
        const QWidget *parent = view()->parentWidget();
        const qreal parentHeight = parent ? parent->height() : view()->height();
        // Parent 600 high, keyboard from y 580 and 50 high: it ends at 630, below the parent, so
        // it counts as a hardware keyboard's bar and nothing shrinks.
        if (parentHeight < keyboardEnd.y() + keyboardEnd.height()) {
            m_hardwareKeyboard = true;
            return;
        }
        m_keyboard = keyboardEnd;
        QWidget *page = view();
        // A 300-high keyboard under a 44-high toolbar takes 256 from the page; the height never
        // goes below 0.
        page->resize(
            page->width(), qMax(0, page->height() - int(keyboardEnd.height() - toolbarHeight)));
    });
}

void SourceContentViewController::keyboardWillHide(const QRectF &keyboardEnd, qreal toolbarHeight)
{
    guarded([&] {
        // After a hardware bar the page was never shrunk, so the flag is only cleared.
        if (m_hardwareKeyboard) {
            m_hardwareKeyboard = false;
            return;
        }
        // No stored frame means no show shrank the page.
        if (keyboardEnd.isEmpty())
            return;
        QWidget *page = view();
        page->resize(page->width(), page->height() + int(keyboardEnd.height() - toolbarHeight));
        // Cleared so that a second hide does not grow the page again.
        m_keyboard = QRectF();
    });
}

SourceHighlighter *SourceContentViewController::highlighter() const
{
    return m_highlighter;
}

QPlainTextEdit *SourceContentViewController::source()
{
    // Called for its effect of loading the view, so the editor exists before it is returned.
    view();
    return m_source;
}

QScrollArea *SourceContentViewController::scrollView()
{
    view();
    return m_scrollView;
}

void SourceContentViewController::setVisualStudioViewController(
    VisualStudioViewController *workspace)
{
    m_workspace = workspace;
}

void SourceContentViewController::setText(const QString &text)
{
    // m_file records the text with its line endings, which the editor does not keep, for text() to
    // restore.
    m_file = SourceFileText(text);
    source()->setPlainText(text);
    m_source->document()->setModified(false);
    // Colours found over another text are no use here.
    m_highlighter->setRanges({});
}

QString SourceContentViewController::text()
{
    return m_file.store(SourceFileText::rawBlocks(source()->document()->toRawText())).text;
}

void SourceContentViewController::setReadOnly(bool readOnly)
{
    source()->setReadOnly(readOnly);
}

bool SourceContentViewController::isModified()
{
    return !isDecompiled() && source()->document()->isModified();
}

void SourceContentViewController::markSaved(const QString &stored)
{
    m_file = SourceFileText(stored);
    // Typing that went on while the save was on its way is still unsaved.
    // The stored text reads back as the blocks it was made of, so the page
    // is saved when it still shows those.
    if (SourceFileText::blocksOf(stored)
        == SourceFileText::rawBlocks(source()->document()->toRawText()))
        source()->document()->setModified(false);
}

QPair<qsizetype, qsizetype> SourceContentViewController::getLine(quint32 line)
{
    const QString shown = source()->toPlainText();
    const QStringList lines = shown.split(QLatin1Char('\n'));
    if (line < quint32(lines.size())) {
        qsizetype location = 0;
        for (quint32 i = 0; i < line; ++i)
            location += lines.at(int(i)).size() + 1;
        return { location, lines.at(int(line)).size() };
    }
    return { shown.size(), 0 };
}

void SourceContentViewController::gotoLine(quint32 line)
{
    const auto [location, length] = getLine(line);
    QTextCursor cursor(source()->document());
    // The anchor at the line's start and the cursor at its end select the whole line.
    cursor.setPosition(int(location));
    cursor.setPosition(int(location + length), QTextCursor::KeepAnchor);
    m_source->setTextCursor(cursor);
    m_source->centerCursor();
    m_source->setFocus();
}

void SourceContentViewController::keywordHighlight()
{
    guarded([&] {
        if (m_syntax.hasRules()) {
            // Normalised here, once, so that the page keeps the pattern the
            // colouring uses.
            m_syntax.normaliseComments();
            m_highlighter->colour(m_syntax, m_file);
        }
        // 0 stands for no pending jump; resetting it makes the jump happen once.
        if (m_syntax.highlightLine != 0) {
            m_source->viewport()->update();
            gotoLine(m_syntax.highlightLine);
            m_syntax.highlightLine = 0;
        }
    });
}

bool SourceContentViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Editing ends when the editor gives up the keyboard: the colours are
    // found again over the whole text then.
    if (watched == m_source && event->type() == QEvent::FocusOut && m_syntax.hasRules()
        && m_source->document()->isModified())
        keywordHighlight();
    // The event is passed on, never consumed, so the editor still handles its focus loss.
    return ViewController::eventFilter(watched, event);
}
