#pragma once

#include "platform/AlertCenter.h"
#include "views/navigation/BaseViewController.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>

class SourceDataController;

// The file viewer of the TFS module: a caption and the file's text, and
// under source control a caption and the check-in comment, in a scroll
// area. The text is plain text, read-only unless the file is checked out.
// Its data controller (SourceDataController) downloads the file and runs
// the check-out, check-in and undo of the toolbar.
//
// Leaving with the back or home button, or closing the window, while a
// checked-out file has edits that were not checked in asks first; the
// check-out itself is kept on the server, but this viewer forgets it once
// closed. The content is as tall as the longer side of the navigation view
// and some, again whenever the view is resized (a rotation turns the
// window, which resizes it too).
//
// Owned by the navigation stack; owns its views (the members below are
// weak references into them). Main thread only.
class SourceViewController : public BaseViewController, public AlertViewDelegate
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SourceViewController(QObject *parent = nullptr);
    ~SourceViewController() override;

    QPlainTextEdit *source() const { return m_source; }
    QScrollArea *scrollView() const { return m_scrollView; }
    QPlainTextEdit *comment() const { return m_comment; }
    QLabel *commentlabel() const { return m_commentlabel; }
    QWidget *commentView() const { return m_commentView; }
    QLabel *sourceLabel() const { return m_sourceLabel; }
    SourceDataController *sourceDataController() const;

    // Under source control the check-in, check-out and undo buttons join the
    // screen's; elsewhere the comment is hidden.
    void initProperties() override;
    // The text shown; not an edit.
    void setSourceText(const QString &text);
    // Both text views editable, or read-only.
    void enableEdit(bool enable);
    // Whether the user changed the text or wrote a comment since the text
    // was last shown.
    bool hasEdits() const;
    void setScrollViewSize();
    // A touch outside the text views ends editing.
    Q_INVOKABLE void ViewTouch();
    QList<QWidget *> getTextFields() override;

    void backRequested() override;
    // Home: back to the collection's objects, after the same question.
    void goHome();
    // Closing the window: the same question; on Ok the window closes.
    bool windowCloseRequested() override;

    // The answer to the question before discarding edits.
    void alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex) override;
    static constexpr int DiscardBackTag = 2001;
    static constexpr int DiscardHomeTag = 2002;
    static constexpr int DiscardCloseTag = 2003;

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool mustAskBeforeLeaving() const;
    void ask(int tag);
    void leave(int tag);
    void proceed(int tag);
    void hideComments();

    QPointer<QPlainTextEdit> m_source;
    QPointer<QScrollArea> m_scrollView;
    QPointer<QPlainTextEdit> m_comment;
    QPointer<QLabel> m_commentlabel;
    QPointer<QWidget> m_commentView;
    QPointer<QLabel> m_sourceLabel;
    QPointer<QWidget> m_sourceCaption;
    bool m_underSourceControl = false;
    // Set while the window closes after the user agreed to discard.
    bool m_closeAgreed = false;
};
