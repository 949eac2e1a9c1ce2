/*
 * Runs the keyboard bar for a screen. The served fields are weak links; Previous and Next walk
 * them, and each watched field reports its focus changes to this object's event filter, which
 * docks the bar at the bottom of the host on focus-in and undocks it once the focus leaves the
 * served fields. setupToolbar rebuilds the whole toolbar for one variant and then reapplies the
 * enabled state for the active field. The SQL pad is made on first use and shows under the bar
 * only for fields in m_padFields. Docking records the host's margins once and adds the bar's
 * height to the bottom; undocking puts them back.
 */
#include "views/widgets/ZuvKeyboardControls.h"

#include "core/BButton.h"
#include "core/MPSegmentedButton.h"
#include "core/Theme.h"
#include "core/ViewTag.h"
#include "utilities/ExceptionGuard.h"
#include "views/widgets/SqlKeyboardView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// Runs `action` on the text view's document cursor, for either kind of
// text view; false for anything else.
template <class Action> bool withTextView(QWidget *widget, Action action)
{
    // QPlainTextEdit is tried first; the generic lambda is compiled for each type, so one body
    // serves both cursor APIs.
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
        action(plain);
        return true;
    }
    if (auto *rich = qobject_cast<QTextEdit *>(widget)) {
        action(rich);
        return true;
    }
    return false;
}

bool isEditable(QWidget *field)
{
    // A line edit is answered directly, a text view through withTextView; any other widget counts
    // as not editable, so clickedSql drops keys for it.
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return !line->isReadOnly();
    bool editable = false;
    withTextView(field, [&](auto *view) { editable = !view->isReadOnly(); });
    return editable;
}

QWidget *itemWidget(QWidgetAction *item)
{
    // A null action gives a null widget.
    return item ? item->defaultWidget() : nullptr;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    // An invalid colour, such as a default-constructed QColor, changes nothing.
    if (!widget || !colour.isValid())
        return;
    QPalette colours = widget->palette();
    // Only ButtonText changes; the rest of the widget's palette is kept.
    colours.setColor(QPalette::ButtonText, colour);
    widget->setPalette(colours);
}

} // namespace

ZuvKeyboardControls::ZuvKeyboardControls(QWidget *host)
    : QWidget(host)
{
    setObjectName(QStringLiteral("keyboardControls"));
    // If the bar could take the focus, a press on it would send the edited field a FocusOut with
    // the bar focused, and eventFilter would undock the bar under the finger.
    setFocusPolicy(Qt::NoFocus);
    // A start size only: placeOnHost gives the bar the host's full width when it docks.
    resize(320, BarHeight);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Kept for callers that read them; the bar's look is the theme's.
    m_barStyle = 2;
    m_previousNextTintColor = Qt::black;
    m_previousTitle = QCoreApplication::translate("ZuvKeyboardControls", "Previous");
    m_nextTitle = QCoreApplication::translate("ZuvKeyboardControls", "Next");
    m_doneTitle = QCoreApplication::translate("ZuvKeyboardControls", "Done");
    // The plain toolbar is built now, so the segmented control exists before any field is set and
    // the setters have something to update.
    addDefault();
    // Stays hidden until a watched field gains the focus and dock() shows it.
    setVisible(false);
}

ZuvKeyboardControls::~ZuvKeyboardControls()
{
    // A host that is going away takes the bar with it and keeps no margins
    // worth restoring.
    if (m_dockedHost && m_dockedHost != parentWidget())
        m_dockedHost->setContentsMargins(m_hostMargins);
}

QWidget *ZuvKeyboardControls::hostView() const
{
    // QPointer reads null once the set host is destroyed, and the bar falls back to its parent
    // then.
    return m_host ? m_host.data() : parentWidget();
}

void ZuvKeyboardControls::setHostView(QWidget *host)
{
    if (host == m_host)
        return;
    // Any docking on the old host ends first, restoring that host's margins and removing the
    // filter before the new host is stored.
    undock();
    m_host = host;
}

QList<QWidget *> ZuvKeyboardControls::textFields() const
{
    // Fields destroyed since they were set read null and are dropped, so every index used by the
    // walk counts living fields only.
    QList<QWidget *> fields;
    for (const QPointer<QWidget> &field : m_textFields) {
        if (field)
            fields.append(field);
    }
    return fields;
}

void ZuvKeyboardControls::setTextFields(const QList<QWidget *> &fields)
{
    m_textFields.clear();
    for (QWidget *field : fields)
        m_textFields.append(field);
    // The active field's place may differ in the new list, so Previous and Next are worked out
    // again for it.
    enableDisableButtonsForActiveTextField();
}

void ZuvKeyboardControls::reloadTextFields()
{
    // Only line edits and the two text-view kinds are watched; other widgets stay in textFields()
    // and can still be walked to, but never bring the bar up.
    QList<QWidget *> served;
    for (QWidget *field : textFields()) {
        if (isTextField(field) || isTextView(field))
            served.append(field);
    }
    watchFields(served);
    // Editing under way in a field of the new list: the bar shows for it.
    QWidget *focused = QApplication::focusWidget();
    if (focused && served.contains(focused))
        dock(focused);
    else if (m_dockedField && !served.contains(m_dockedField))
        undock();
}

void ZuvKeyboardControls::clearTextFields()
{
    // The filters are removed first, while m_watched still names the fields to unhook.
    watchFields({});
    m_textFields.clear();
    undock();
    enableDisableButtonsForActiveTextField();
}

void ZuvKeyboardControls::watchFields(const QList<QWidget *> &fields)
{
    // A field that stays watched keeps its filter; only fields dropped from the list are unhooked,
    // and destroyed ones read null and are skipped.
    for (const QPointer<QWidget> &field : std::as_const(m_watched)) {
        if (field && !fields.contains(field))
            field->removeEventFilter(this);
    }
    QList<QPointer<QWidget>> watched;
    for (QWidget *field : fields) {
        // Installing the same filter again on a field that already has it does not add a second
        // copy in Qt.
        field->installEventFilter(this);
        watched.append(field);
    }
    m_watched = watched;
}

void ZuvKeyboardControls::setActiveTextField(QWidget *field)
{
    m_activeTextField = field;
    enableDisableButtonsForActiveTextField();
}

void ZuvKeyboardControls::enableDisableButtonsForActiveTextField()
{
    if (!m_segmentedPreviousNext)
        return;
    const QList<QWidget *> fields = textFields();
    const qsizetype index = m_activeTextField ? fields.indexOf(m_activeTextField) : -1;
    // A field outside the list can go nowhere: both moves are off for it.
    m_segmentedPreviousNext->setEnabledForSegment(index > 0, 0);
    // With three fields and the middle one active, index 1: Previous on (1 > 0), Next on (1 < 2).
    // The first field, index 0, turns Previous off; the last, index 2, turns Next off.
    m_segmentedPreviousNext->setEnabledForSegment(index >= 0 && index < fields.size() - 1, 1);
}

void ZuvKeyboardControls::previous()
{
    // textFields() drops nulls, so a null active field gives -1; at index 0 nothing happens, since
    // the walk does not wrap.
    const qsizetype index = textFields().indexOf(m_activeTextField);
    if (!m_activeTextField || index <= 0)
        return;
    moveTo(int(index - 1), 0);
}

void ZuvKeyboardControls::next()
{
    const QList<QWidget *> fields = textFields();
    const qsizetype index = fields.indexOf(m_activeTextField);
    // The last field, index size - 1, stops Next.
    if (!m_activeTextField || index < 0 || index >= fields.size() - 1)
        return;
    moveTo(int(index + 1), 1);
}

void ZuvKeyboardControls::moveTo(int index, int direction)
{
    // The index comes from the list that previous() or next() read just before, so it is in range.
    QWidget *field = textFields().at(index);
    // The field is made active before anyone hears of the move, so the delegate already sees it as
    // activeTextField.
    setActiveTextField(field);
    // The bar's own reaction comes first: the field takes the focus, its FocusIn reaches
    // eventFilter and the bar docks for it. Direction is 0 for Previous and 1 for Next.
    keyboardControlsPreviousNextPressed(this, direction, field);
    if (ZuvKeyboardControlsDelegate *listener = delegate())
        listener->keyboardControlsPreviousNextPressed(this, direction, field);
}

void ZuvKeyboardControls::done()
{
    // The focus goes first, while the field is still active, and the delegate hears of Done after
    // it.
    keyboardControlsDonePressed(this);
    if (ZuvKeyboardControlsDelegate *listener = delegate())
        listener->keyboardControlsDonePressed(this);
    // Cleared only after the delegate ran, so a delegate reading activeTextField still sees the
    // field that ended.
    m_activeTextField = nullptr;
    enableDisableButtonsForActiveTextField();
    // Also restores the host's margins and hides the bar, whatever the FocusOut handling did
    // before.
    undock();
}

void ZuvKeyboardControls::keyboardControlsPreviousNextPressed(
    ZuvKeyboardControls *, int, QWidget *field)
{
    // TabFocusReason, as a Tab key press would give; a watched field's FocusIn then docks the bar
    // for it.
    if (field)
        field->setFocus(Qt::TabFocusReason);
}

void ZuvKeyboardControls::keyboardControlsDonePressed(ZuvKeyboardControls *)
{
    // The FocusOut that follows carries OtherFocusReason and no focus widget is left, so
    // eventFilter undocks the bar.
    if (m_activeTextField)
        m_activeTextField->clearFocus();
}

void ZuvKeyboardControls::segmentedControlPreviousNextChangedValue(int segment)
{
    guarded([&] {
        // Segment 0 is Previous and 1 is Next, in the title order of setupToolbar; any other index
        // does nothing.
        if (segment == 0)
            previous();
        else if (segment == 1)
            next();
    });
}

void ZuvKeyboardControls::buttonDonePressed()
{
    guarded([&] { done(); });
}

void ZuvKeyboardControls::hidePrevNextButtons(bool hide)
{
    // Stored so that a toolbar built later starts with the same visibility.
    m_prevNextHidden = hide;
    if (m_previousNextItem)
        m_previousNextItem->setVisible(!hide);
}

void ZuvKeyboardControls::addDefault()
{
    // Tag 100; a call while the plain bar stands keeps it as it is.
    setupToolbar(false, DefaultTag);
}

void ZuvKeyboardControls::addQuery()
{
    // Tag 200; repeated calls from the begin-editing hooks leave the standing query bar alone.
    setupToolbar(true, QueryTag);
}

void ZuvKeyboardControls::setupToolbar(bool withSql, int tag)
{
    // Same tag: the standing bar keeps its buttons and their state.
    if (m_toolbar && ViewTag::tag(m_toolbar) == tag)
        return;
    if (m_toolbar) {
        // A press on the old bar may be what asked for the new one.
        m_layout->removeWidget(m_toolbar);
        m_toolbar->hide();
        m_toolbar->deleteLater();
        m_toolbar = nullptr;
    }
    // A new toolbar every time: all of its buttons are made afresh below.
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("keyboardToolbar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(BarHeight);
    bar->setFocusPolicy(Qt::NoFocus);
    Theme *theme = Theme::current();
    theme->applyStyleForToolbar(bar);
    ViewTag::setTag(bar, tag);

    // Titles come from the stored fields, so titles set before a rebuild carry over.
    const QStringList titles { m_previousTitle, m_nextTitle };
    m_segmentedPreviousNext = theme->createSegmentedControlWithItems(
        titles, this, SLOT(segmentedControlPreviousNextChangedValue(int)), bar);
    m_segmentedPreviousNext->setObjectName(QStringLiteral("previousNext"));
    // Segments never take the focus, for the same reason as the bar itself.
    for (int i = 0; i < titles.size(); ++i) {
        QToolButton *segment = m_segmentedPreviousNext->segment(i);
        segment->setAccessibleName(titles.at(i));
        segment->setFocusPolicy(Qt::NoFocus);
    }
    // addWidget wraps the control in an action; that action's visibility is what
    // hidePrevNextButtons toggles.
    m_previousNextItem = bar->addWidget(m_segmentedPreviousNext);
    m_previousNextItem->setVisible(!m_prevNextHidden);

    // An expanding spacer pushes SQL and Done to the right end.
    auto *space = new QWidget(bar);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(space);

    m_buttonDone
        = theme->createBarButtonItemWithTitle(m_doneTitle, this, SLOT(buttonDonePressed()), bar);
    // Reset before the branch, so a plain bar that replaces a query bar reports no SQL button.
    m_buttonSQL = nullptr;
    if (withSql) {
        const QString sql = QStringLiteral("SQL");
        m_buttonSQL
            = theme->createBarButtonItemWithTitle(sql, this, SLOT(buttonSQLPressed()), bar);
        itemWidget(m_buttonSQL)->setObjectName(QStringLiteral("sql"));
        itemWidget(m_buttonSQL)->setAccessibleName(sql);
        itemWidget(m_buttonSQL)->setFocusPolicy(Qt::NoFocus);
        // SQL goes in before Done, so Done stays at the right end.
        bar->addAction(m_buttonSQL);
    }
    itemWidget(m_buttonDone)->setObjectName(QStringLiteral("done"));
    itemWidget(m_buttonDone)->setAccessibleName(m_doneTitle);
    itemWidget(m_buttonDone)->setFocusPolicy(Qt::NoFocus);
    bar->addAction(m_buttonDone);

    // Index 0 keeps the toolbar above the pad, which setupSqlKeyboard appends to the layout.
    m_layout->insertWidget(0, bar);
    m_toolbar = bar;
    // The new segmented control starts with both segments enabled; this sets them for the active
    // field.
    enableDisableButtonsForActiveTextField();
}

void ZuvKeyboardControls::setPreviousNextTintColor(const QColor &color)
{
    m_previousNextTintColor = color;
    if (!m_segmentedPreviousNext)
        return;
    // Each segment button takes the colour as its ButtonText.
    for (int i = 0; i < m_segmentedPreviousNext->numberOfSegments(); ++i)
        setTextColour(m_segmentedPreviousNext->segment(i), color);
}

void ZuvKeyboardControls::setPreviousTitle(const QString &title)
{
    m_previousTitle = title;
    if (m_segmentedPreviousNext) {
        m_segmentedPreviousNext->setTitle(title, 0);
        m_segmentedPreviousNext->segment(0)->setAccessibleName(title);
    }
}

void ZuvKeyboardControls::setNextTitle(const QString &title)
{
    m_nextTitle = title;
    if (m_segmentedPreviousNext) {
        m_segmentedPreviousNext->setTitle(title, 1);
        m_segmentedPreviousNext->segment(1)->setAccessibleName(title);
    }
}

void ZuvKeyboardControls::setDoneTitle(const QString &title)
{
    m_doneTitle = title;
    // Only when Done's widget is a BButton are its texts changed; otherwise only the stored title
    // changes, and the next rebuild uses it.
    if (auto *button = qobject_cast<BButton *>(itemWidget(m_buttonDone))) {
        // The action's text and its widget's text are set separately.
        m_buttonDone->setText(title);
        button->setText(title);
        button->setAccessibleName(title);
    }
}

void ZuvKeyboardControls::setDoneTintColor(const QColor &color)
{
    m_doneTintColor = color;
    setTextColour(itemWidget(m_buttonDone), color);
}

void ZuvKeyboardControls::setupSqlKeyboard()
{
    // Made once; later calls keep the same pad.
    if (m_sqlKeyboardView)
        return;
    // The bar is both the pad's receiver and its parent, so a tapped key comes back to clickedSql
    // here.
    m_sqlKeyboardView = new SqlKeyboardView(this, this);
    // Hidden until dock() docks a field that has the pad as its keyboard.
    m_sqlKeyboardView->setVisible(false);
    // Added after the toolbar, so the pad sits under the bar.
    m_layout->addWidget(m_sqlKeyboardView);
}

QWidget *ZuvKeyboardControls::inputView(const QWidget *field) const
{
    // A null field never matches, and neither does a destroyed pad field, since its QPointer reads
    // null.
    for (const QPointer<QWidget> &padField : m_padFields) {
        if (field && padField == field)
            return m_sqlKeyboardView;
    }
    return nullptr;
}

void ZuvKeyboardControls::buttonSQLPressed()
{
    guarded([&] {
        // Only line edits and text views can switch keyboards; anything else, or no active field,
        // leaves the press without effect.
        QWidget *field = m_activeTextField;
        if (!isTextField(field) && !isTextView(field))
            return;
        // A toggle: a field with the pad is removed, every copy at once, and goes back to the
        // system keyboard; one without is added. A focused field then gets no new FocusIn, so
        // dock() is called directly to show or hide the pad; an unfocused field docks through the
        // event filter when it takes the focus.
        if (inputView(field)) {
            m_padFields.removeAll(field);
        } else {
            setupSqlKeyboard();
            m_padFields.append(field);
        }
        // The field takes the keyboard again, so that its new one shows.
        if (field->hasFocus())
            dock(field);
        else
            field->setFocus(Qt::OtherFocusReason);
    });
}

void ZuvKeyboardControls::clickedSql(const QString &keyword)
{
    QWidget *field = m_activeTextField;
    // No active field, or a read-only one, drops the key.
    if (!field || !isEditable(field))
        return;
    // A line edit gets the bare keyword; a text view gets it with one blank after it.
    if (auto *line = qobject_cast<QLineEdit *>(field))
        insertStringInTextField(keyword, line);
    else
        insertStringInTextView(keyword, field);
}

void ZuvKeyboardControls::insertStringInTextView(const QString &keyword, QWidget *textView)
{
    withTextView(textView, [&](auto *view) {
        QTextCursor cursor = view->textCursor();
        // With the text "ab" fully selected and the keyword SELECT: start 0, length 2; "SELECT "
        // goes in at 0, giving "SELECT ab", and the selection becomes 7 to 9, still "ab".
        const int start = cursor.selectionStart();
        const int length = cursor.selectionEnd() - start;
        const QString inserted = keyword + QLatin1Char(' ');
        // Collapsing the cursor to the start keeps insertText from replacing the selection.
        cursor.setPosition(start);
        cursor.insertText(inserted);
        // The selection starts again just past the inserted text and keeps its old length.
        const int after = start + int(inserted.size());
        cursor.setPosition(after);
        cursor.setPosition(after + length, QTextCursor::KeepAnchor);
        // textCursor() hands out a copy, so the new selection shows only once it is set back on
        // the view.
        view->setTextCursor(cursor);
    });
}

void ZuvKeyboardControls::insertStringInTextField(const QString &keyword, QLineEdit *textField)
{
    // A null field is ignored.
    if (textField)
        textField->insert(keyword);
}

bool ZuvKeyboardControls::isTextField(const QObject *object)
{
    return qobject_cast<const QLineEdit *>(object) != nullptr;
}

bool ZuvKeyboardControls::isTextView(const QObject *object)
{
    // A QTextBrowser is a QTextEdit and counts too.
    return qobject_cast<const QPlainTextEdit *>(object) || qobject_cast<const QTextEdit *>(object);
}

bool ZuvKeyboardControls::eventFilter(QObject *watched, QEvent *event)
{
    // A host resize keeps the bar pinned to the bottom edge at full width.
    if (watched == m_dockedHost && event->type() == QEvent::Resize) {
        placeOnHost();
    } else if (event->type() == QEvent::FocusIn) {
        // Only watched fields dock the bar; focus events of the host pass by.
        for (const QPointer<QWidget> &field : std::as_const(m_watched)) {
            if (field == watched) {
                dock(field);
                break;
            }
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_dockedField) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window or a menu took the keyboard for a while; the field
        // keeps it.
        const bool away = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        // When FocusOut arrives, focusWidget() already names the widget taking the focus, or null
        // when none does.
        QWidget *next = QApplication::focusWidget();
        bool toServed = false;
        for (const QPointer<QWidget> &field : std::as_const(m_watched))
            toServed = toServed || (next && field == next);
        // Moving between served fields keeps the bar up; the FocusIn of the new field docks it for
        // that field.
        if (away && !toServed)
            undock();
    }
    // Events are never consumed: the fields and the host still get every one.
    return QWidget::eventFilter(watched, event);
}

void ZuvKeyboardControls::dock(QWidget *field)
{
    // With no host and no parent, the field's top-level window takes the bar.
    QWidget *host = hostView() ? hostView() : field->window();
    // Docking to a different host restores the old host's margins first.
    if (m_dockedHost && m_dockedHost != host)
        undock();
    // Reparenting hides a widget, which is one reason show() is called below.
    if (parentWidget() != host)
        setParent(host);
    // Margins are recorded only on the first docking to a host; a later field on the same host
    // must not record the margins already widened by the bar.
    if (!m_dockedHost) {
        m_dockedHost = host;
        m_hostMargins = host->contentsMargins();
        host->installEventFilter(this);
    }
    m_dockedField = field;
    // Set before placing, because the pad's hidden flag decides the height that placeOnHost gives
    // the bar.
    if (m_sqlKeyboardView)
        m_sqlKeyboardView->setVisible(inputView(field) != nullptr);
    placeOnHost();
    show();
    // Raised above the host's other children, which the bar overlaps at the bottom.
    raise();
}

void ZuvKeyboardControls::placeOnHost()
{
    QWidget *host = m_dockedHost;
    if (!host)
        return;
    // isHidden and not isVisible: the flag set by dock() counts even while the bar itself is still
    // hidden.
    const bool pad = m_sqlKeyboardView && !m_sqlKeyboardView->isHidden();
    // Host 800 × 600 with the pad showing: height 44 + 200 = 244, so the bar sits at (0, 356) and
    // is 800 × 244.
    const int height = BarHeight + (pad ? SqlKeyboardView::PadHeight : 0);
    // Only a host with a layout has its margins changed.
    if (host->layout()) {
        QMargins margins = m_hostMargins;
        // Added to the margins recorded at docking, never to the current ones, so repeated placing
        // does not add up.
        margins.setBottom(margins.bottom() + height);
        host->setContentsMargins(margins);
    }
    setGeometry(0, host->height() - height, host->width(), height);
}

void ZuvKeyboardControls::undock()
{
    // QPointer reads null for a destroyed host, and nothing is restored then.
    if (QWidget *host = m_dockedHost) {
        host->removeEventFilter(this);
        if (host->layout())
            host->setContentsMargins(m_hostMargins);
    }
    m_dockedHost = nullptr;
    m_dockedField = nullptr;
    // Hidden, but still a child of the last host.
    setVisible(false);
}
