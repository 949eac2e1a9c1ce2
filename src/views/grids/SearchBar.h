#pragma once

#include <QIcon>
#include <QWidget>

class QAction;
class QLineEdit;
class QToolButton;

// The search bar of a grid screen: a text field with a placeholder, a
// Cancel button shown while the field is being edited, and an optional
// bookmark button inside the field. Reports text changes, Cancel, the
// Search key and the bookmark; the screen decides what they do.
//
// Editing begins only when the user clicks in the field or types in it:
// focus that the window hands out by itself (a new screen, the window
// coming back) begins nothing, and the window going away and coming back
// ends nothing.
//
// A child of the screen's view; main thread only.
class SearchBar : public QWidget
{
    Q_OBJECT
public:
    explicit SearchBar(QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QToolButton *cancelButton() const { return m_cancel; }
    QString text() const;
    void setText(const QString &text);
    void setPlaceholder(const QString &text);

    // Between the user's first click or keystroke in the field and the
    // field losing the keyboard.
    bool isEditing() const { return m_editing; }

    bool showsCancelButton() const;
    void setShowsCancelButton(bool shows);
    // The bookmark button, with its normal and selected icons.
    void setShowsBookmarkButton(bool shows);
    bool showsBookmarkButton() const;
    void setBookmarkIcons(const QIcon &normal, const QIcon &selected);
    QAction *bookmarkAction() const { return m_bookmark; }

    // Gives up the keyboard.
    void resignFirstResponder();

signals:
    void textDidChange(const QString &text);
    void textDidBeginEditing();
    void textDidEndEditing();
    void cancelButtonClicked();
    void searchButtonClicked();
    void bookmarkButtonClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void beginEditing();
    void endEditing();

    QLineEdit *m_field = nullptr;
    QToolButton *m_cancel = nullptr;
    QAction *m_bookmark = nullptr;
    bool m_editing = false;
};
