#pragma once

#include "modules/visualstudio/SourceFileText.h"
#include "modules/visualstudio/SyntaxHighlight.h"
#include "views/navigation/ViewController.h"

#include <QPointer>
#include <QRectF>
#include <QString>

class QPlainTextEdit;
class QScrollArea;
class SourceHighlighter;
class VisualStudioViewController;

// One source document of the Visual Studio workspace: the text of a file of
// the solution (or a member's decompiled source, read-only) in an editor
// coloured by the rules the machine sent with it, with a pending jump to a
// line done after the first colouring. The colours are found again over the
// whole text when editing ends, not per keystroke, away from the window's
// thread (SourceHighlighter). What the user typed since the text was shown
// or last saved counts as unsaved edits.
//
// The editor keeps neither the file's line endings nor all of its
// characters as they are; text() is the file's text with the user's edits
// only (SourceFileText), and the colouring sees that text too.
//
// Owned by its tab page; the workspace is a weak link. Main thread only.
class SourceContentViewController : public ViewController
{
    Q_OBJECT
public:
    // The sourceFile of a member's source from the object browser: such a
    // page is never saved.
    static QString decompiledMarker() { return QStringLiteral("DECOMPILED"); }

    explicit SourceContentViewController(QObject *parent = nullptr);
    ~SourceContentViewController() override;

    // The editor and its scroll area (load the view).
    QPlainTextEdit *source();
    QScrollArea *scrollView();
    SourceHighlighter *highlighter() const;

    QString sourceId() const { return m_sourceId; }
    void setSourceId(const QString &id) { m_sourceId = id; }
    QString sourceFile() const { return m_sourceFile; }
    void setSourceFile(const QString &file) { m_sourceFile = file; }
    bool isDecompiled() const { return m_sourceFile == decompiledMarker(); }
    SyntaxHighlight &syntax() { return m_syntax; }
    void setSyntax(const SyntaxHighlight &syntax) { m_syntax = syntax; }
    VisualStudioViewController *visualStudioViewController() const { return m_workspace; }
    void setVisualStudioViewController(VisualStudioViewController *workspace);

    // The text shown, as loaded (not an edit).
    void setText(const QString &text);
    // The text as the file is to hold it: as loaded, with the user's edits.
    QString text();
    void setReadOnly(bool readOnly);
    bool isModified();
    // The file now holds `stored`: later edits are written back against it,
    // and what is shown is no longer an edit unless typed since.
    void markSaved(const QString &stored);

    // The character range (start, length) of line `line` (from 0); past the
    // last line, the empty range at the end of the text.
    QPair<qsizetype, qsizetype> getLine(quint32 line);
    // Selects that line and gives the editor the keyboard.
    void gotoLine(quint32 line);
    // Starts colouring the whole text, then jumps to the pending line (once).
    void keywordHighlight();

    // The on-screen keyboard: its final frame in the coordinates of the
    // page's parent. A keyboard that ends below the parent is a hardware
    // keyboard's bar: the page keeps its height, and so at the next hide.
    // Otherwise the page gives up the keyboard's height less the
    // workspace's toolbar, and takes it back at the hide.
    void keyboardWillShow(const QRectF &keyboardEnd, qreal toolbarHeight);
    void keyboardWillHide(const QRectF &keyboardEnd, qreal toolbarHeight);
    bool hardwwareKeyboardPresent() const { return m_hardwareKeyboard; }

protected:
    void loadView() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QScrollArea> m_scrollView;
    QPointer<QPlainTextEdit> m_source;
    QPointer<SourceHighlighter> m_highlighter;
    QString m_sourceId;
    QString m_sourceFile;
    SourceFileText m_file;
    SyntaxHighlight m_syntax;
    QPointer<VisualStudioViewController> m_workspace;
    bool m_hardwareKeyboard = false;
    QRectF m_keyboard;
};
