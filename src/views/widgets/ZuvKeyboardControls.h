#pragma once

#include "views/navigation/WeakDelegate.h"
#include "views/widgets/SqlKeyboardProtocol.h"
#include "views/widgets/ZuvKeyboardControlsDelegate.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QToolBar>
#include <QWidget>

class MPSegmentedButton;
class QAction;
class QLineEdit;
class QVBoxLayout;
class QWidgetAction;
class SqlKeyboardView;

// The keyboard bar of a screen that edits text: Previous and Next walk the
// served text fields (QLineEdit) and text views (QPlainTextEdit, QTextEdit)
// in their order, without wrapping, and Done ends editing. The query variant
// adds "SQL", which swaps the active field's keyboard for the SQL pad; a
// tapped key goes in at the cursor.
//
// A desktop has no on-screen keyboard: the bar docks at the bottom of its
// host (the screen's view) while one of its fields has the keyboard focus,
// with the pad under it while the focused field has the pad as its
// keyboard, and hides when the focus leaves its fields. A host with a
// layout gives up the bar's height at its bottom for as long as the bar
// shows, so the edited field stays in sight. The bar's own buttons never
// take the focus from the field.
//
// Two variants, named by the toolbar's tag: plain (100) and query (200).
// Texts from the "ZuvKeyboardControls" table.
//
// A screen built on BaseViewController gets the plain bar by answering its
// fields from getTextFields(); the begin-editing hooks make the touched
// field the active one. A query editor (a QPlainTextEdit as text view)
// asks for the query variant by calling addQuery() from
// textViewDidBeginEditing(); the bar keeps it from then on.
//
// Owned by its host widget; serves fields it does not own (weak links);
// the delegate is a weak link; owns its pad once made. Main thread only.
class ZuvKeyboardControls : public QWidget,
                            public ZuvKeyboardControlsDelegate,
                            public SqlKeyboardProtocol
{
    Q_OBJECT
public:
    static constexpr int DefaultTag = 100;
    static constexpr int QueryTag = 200;
    static constexpr int BarHeight = 44;

    // The plain variant.
    explicit ZuvKeyboardControls(QWidget *host = nullptr);
    ~ZuvKeyboardControls() override;

    ZuvKeyboardControlsDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(ZuvKeyboardControlsDelegate *delegate) { m_delegate.set(delegate); }
    // Where the bar docks; its parent widget when unset.
    QWidget *hostView() const;
    void setHostView(QWidget *host);

    // --- the served fields, in walking order
    QList<QWidget *> textFields() const;
    void setTextFields(const QList<QWidget *> &fields);
    // The bar comes up for exactly the text fields and text views of the
    // list; other elements are skipped.
    void reloadTextFields();
    // No field brings the bar up any more; the list is emptied.
    void clearTextFields();
    QWidget *activeTextField() const { return m_activeTextField; }
    // Stores the field and enables Previous and Next for it.
    void setActiveTextField(QWidget *field);

    // --- the moves
    Q_INVOKABLE void previous();
    Q_INVOKABLE void next();
    // The active field gives up the keyboard: editing ends, the bar hides
    // and no field is active any more.
    Q_INVOKABLE void done();
    void hidePrevNextButtons(bool hide);

    // --- the bar
    void addDefault();
    void addQuery();
    // Builds the bar of one variant, unless the one standing has that tag.
    void setupToolbar(bool withSql, int tag);
    QToolBar *toolbar() const { return m_toolbar; }
    MPSegmentedButton *segmentedPreviousNext() const { return m_segmentedPreviousNext; }
    QWidgetAction *buttonDone() const { return m_buttonDone; }
    // Null in the plain variant.
    QWidgetAction *buttonSQL() const { return m_buttonSQL; }

    // Stored, and applied to what stands.
    int barStyle() const { return m_barStyle; }
    void setBarStyle(int style) { m_barStyle = style; }
    QColor previousNextTintColor() const { return m_previousNextTintColor; }
    void setPreviousNextTintColor(const QColor &color);
    QString previousTitle() const { return m_previousTitle; }
    void setPreviousTitle(const QString &title);
    QString nextTitle() const { return m_nextTitle; }
    void setNextTitle(const QString &title);
    QString doneTitle() const { return m_doneTitle; }
    void setDoneTitle(const QString &title);
    QColor doneTintColor() const { return m_doneTintColor; }
    void setDoneTintColor(const QColor &color);

    // --- the SQL pad
    // Made on the first SQL press, then kept; null before.
    SqlKeyboardView *sqlKeyboardView() const { return m_sqlKeyboardView; }
    void setupSqlKeyboard();
    // The pad when it is the field's keyboard, else null (the system one).
    QWidget *inputView(const QWidget *field) const;
    // The SQL button's action: toggles the active field's keyboard between
    // the pad and the system one.
    Q_INVOKABLE void buttonSQLPressed();
    // A key of the pad: into the active field, when it is editable.
    void clickedSql(const QString &keyword) override;
    // The keyword and one blank go in at the start of the selection, which
    // stays selected after them. `textView` is a QPlainTextEdit or QTextEdit.
    static void insertStringInTextView(const QString &keyword, QWidget *textView);
    // The keyword alone replaces the selection, as typing would.
    static void insertStringInTextField(const QString &keyword, QLineEdit *textField);

    static bool isTextField(const QObject *object);
    static bool isTextView(const QObject *object);

    // What the controls do for themselves before the delegate hears it:
    // the new field takes the keyboard; the active one gives it up.
    void keyboardControlsPreviousNextPressed(
        ZuvKeyboardControls *controls, int direction, QWidget *field) override;
    void keyboardControlsDonePressed(ZuvKeyboardControls *controls) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void segmentedControlPreviousNextChangedValue(int segment);
    void buttonDonePressed();

private:
    void enableDisableButtonsForActiveTextField();
    void moveTo(int index, int direction);
    void watchFields(const QList<QWidget *> &fields);
    // Shows the bar at the bottom of the host for the focused field.
    void dock(QWidget *field);
    void undock();
    void placeOnHost();

    WeakDelegate<ZuvKeyboardControlsDelegate> m_delegate;
    QList<QPointer<QWidget>> m_textFields;
    QList<QPointer<QWidget>> m_watched;
    QPointer<QWidget> m_activeTextField;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QToolBar> m_toolbar;
    MPSegmentedButton *m_segmentedPreviousNext = nullptr;
    QAction *m_previousNextItem = nullptr;
    QWidgetAction *m_buttonDone = nullptr;
    QWidgetAction *m_buttonSQL = nullptr;
    int m_barStyle = 0;
    QColor m_previousNextTintColor;
    QString m_previousTitle;
    QString m_nextTitle;
    QString m_doneTitle;
    QColor m_doneTintColor;
    bool m_prevNextHidden = false;
    SqlKeyboardView *m_sqlKeyboardView = nullptr;
    QList<QPointer<QWidget>> m_padFields;

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_dockedHost;
    QPointer<QWidget> m_dockedField;
    QMargins m_hostMargins;
};
