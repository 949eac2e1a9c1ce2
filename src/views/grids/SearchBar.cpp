/*
 * Builds a grid's search bar from a line edit, a hidden Cancel button and a checkable bookmark
 * action in the field's trailing position. Field and button signals are forwarded as the bar's own
 * signals. The editing state is kept in m_editing: a user press or edit in the field begins it,
 * and a focus loss ends it unless the window deactivated or a popup took focus. beginEditing() and
 * endEditing() emit only on an actual change, so each transition is signalled once.
 */
#include "views/grids/SearchBar.h"

#include "utilities/LocalizedStrings.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

SearchBar::SearchBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("searchBar"));
    setAutoFillBackground(true);
    setFixedHeight(44);

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setAccessibleName(LocalizedStrings::Search());
    m_field->setClearButtonEnabled(true);
    // The field's own clear button shows only its image: named for readers.
    if (auto *clear = m_field->findChild<QAction *>(QStringLiteral("_q_qlineeditclearaction")))
        clear->setText(tr("Clear"));
    // The filter sees presses and focus loss in the field, which QLineEdit reports through no
    // signal.
    m_field->installEventFilter(this);

    m_cancel = new QToolButton(this);
    m_cancel->setObjectName(QStringLiteral("searchCancel"));
    m_cancel->setText(LocalizedStrings::Cancel());
    m_cancel->setAutoRaise(true);
    // Hidden until the screen asks for it through setShowsCancelButton().
    m_cancel->setVisible(false);

    m_bookmark = new QAction(this);
    m_bookmark->setObjectName(QStringLiteral("searchBookmark"));
    m_bookmark->setText(tr("Bookmark"));
    m_bookmark->setCheckable(true);
    m_bookmark->setVisible(false);
    m_field->addAction(m_bookmark, QLineEdit::TrailingPosition);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_cancel);

    // textEdited fires only for user input, so setText() never begins editing, while textChanged
    // fires for both and reports text set in code too.
    connect(m_field, &QLineEdit::textEdited, this, &SearchBar::beginEditing);
    connect(m_field, &QLineEdit::textChanged, this, &SearchBar::textDidChange);
    connect(m_field, &QLineEdit::returnPressed, this, &SearchBar::searchButtonClicked);
    connect(m_cancel, &QToolButton::clicked, this, &SearchBar::cancelButtonClicked);
    connect(m_bookmark, &QAction::triggered, this, &SearchBar::bookmarkButtonClicked);
}

QString SearchBar::text() const
{
    return m_field->text();
}

void SearchBar::setText(const QString &text)
{
    m_field->setText(text);
}

void SearchBar::setPlaceholder(const QString &text)
{
    m_field->setPlaceholderText(text);
}

bool SearchBar::showsCancelButton() const
{
    // isHidden() reflects the button's own flag, so the answer holds even while the bar itself is
    // not on screen.
    return !m_cancel->isHidden();
}

void SearchBar::setShowsCancelButton(bool shows)
{
    m_cancel->setVisible(shows);
}

void SearchBar::setShowsBookmarkButton(bool shows)
{
    m_bookmark->setVisible(shows);
}

bool SearchBar::showsBookmarkButton() const
{
    return m_bookmark->isVisible();
}

void SearchBar::setBookmarkIcons(const QIcon &normal, const QIcon &selected)
{
    QIcon icon = normal;
    // Each size of the selected icon becomes its On pixmap, so the checked action shows it; with
    // 16 and 32 pixel sizes, two On pixmaps are added. A selected icon with no sizes leaves only
    // the normal one.
    for (const QSize &size : selected.availableSizes())
        icon.addPixmap(selected.pixmap(size), QIcon::Normal, QIcon::On);
    m_bookmark->setIcon(icon);
}

void SearchBar::resignFirstResponder()
{
    // clearFocus() sends a focus-out event with OtherFocusReason, so the filter ends editing as
    // well.
    m_field->clearFocus();
}

void SearchBar::beginEditing()
{
    if (m_editing)
        return;
    m_editing = true;
    emit textDidBeginEditing();
}

void SearchBar::endEditing()
{
    if (!m_editing)
        return;
    m_editing = false;
    emit textDidEndEditing();
}

bool SearchBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::MouseButtonPress) {
            // A press begins editing before any key is typed.
            beginEditing();
        } else if (event->type() == QEvent::FocusOut) {
            // The window going away, or the field's own menu, leaves the
            // editing as it was.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                endEditing();
        }
    }
    // The base answer is returned, so the field still receives every event.
    return QWidget::eventFilter(watched, event);
}
