/*
 * Builds a fixed toolbar with a Previous/Next segmented control, an expanding spacer and a Done
 * button, and keeps the form's entries as weak pointers along with the one being edited.
 * setTextFields replaces the walk order, and setActiveTextField marks an entry and shows the bar;
 * updateButtons then enables each segment from the active entry's place among the live entries. A
 * segment press goes through segmentChanged to previous or next, then to moveTo, which activates,
 * focuses and selects the target. Done drops the focus, clears the active entry and hides the bar.
 */
#include "views/forms/FormKeyboardBar.h"

#include "core/MPSegmentedButton.h"
#include "core/Theme.h"
#include "utilities/LocalizedStrings.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QWidgetAction>

FormKeyboardBar::FormKeyboardBar(QWidget *parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("keyboardBar"));
    setMovable(false);
    setFloatable(false);
    setMinimumHeight(44);
    Theme *theme = Theme::current();
    theme->applyStyleForToolbar(this);

    const QStringList titles { LocalizedStrings::Previous(), LocalizedStrings::Next() };
    m_previousNext
        = theme->createSegmentedControlWithItems(titles, this, SLOT(segmentChanged(int)), this);
    m_previousNext->setObjectName(QStringLiteral("previousNext"));
    for (int i = 0; i < titles.size(); ++i) {
        if (QToolButton *segment = m_previousNext->segment(i))
            segment->setAccessibleName(titles.at(i));
    }
    addWidget(m_previousNext);

    auto *space = new QWidget(this);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(space);

    // The Done of every keyboard bar, from the keyboard controls' own table.
    const QString doneTitle = QCoreApplication::translate("ZuvKeyboardControls", "Done");
    m_done = theme->createBarButtonItemWithTitle(doneTitle, this, SLOT(donePressed()), this);
    if (QWidget *button = m_done->defaultWidget()) {
        button->setObjectName(QStringLiteral("done"));
        button->setAccessibleName(doneTitle);
    }
    addAction(m_done);

    // The bar starts hidden and shows only once setActiveTextField gets a non-null entry; with
    // nothing active, updateButtons leaves both segments disabled.
    setVisible(false);
    updateButtons();
}

void FormKeyboardBar::setTextFields(const QList<QLineEdit *> &fields)
{
    m_fields.clear();
    for (QLineEdit *field : fields)
        m_fields.append(field);
    // An active entry that is not in the new list is dropped, so Previous and Next are never
    // computed from a position outside the walk.
    if (!m_fields.contains(m_active))
        m_active = nullptr;
    updateButtons();
}

QList<QLineEdit *> FormKeyboardBar::textFields() const
{
    QList<QLineEdit *> list;
    // A QPointer turns null once its entry is destroyed, so such entries are skipped and every
    // index used elsewhere counts live entries only.
    for (const QPointer<QLineEdit> &field : m_fields) {
        if (field)
            list.append(field);
    }
    return list;
}

QWidget *FormKeyboardBar::doneButton() const
{
    return m_done ? m_done->defaultWidget() : nullptr;
}

void FormKeyboardBar::setActiveTextField(QLineEdit *field)
{
    m_active = field;
    updateButtons();
    setVisible(field != nullptr);
}

void FormKeyboardBar::updateButtons()
{
    const QList<QLineEdit *> fields = textFields();
    // Example: with three live entries and the second active, index 1 enables both segments; on
    // the third, index 2 disables Next because 2 < 2 fails. With none active, -1 disables both.
    const int index = m_active ? int(fields.indexOf(m_active)) : -1;
    m_previousNext->setEnabledForSegment(index > 0, 0);
    m_previousNext->setEnabledForSegment(index >= 0 && index < fields.size() - 1, 1);
}

void FormKeyboardBar::moveTo(int index)
{
    const QList<QLineEdit *> fields = textFields();
    if (index < 0 || index >= fields.size())
        return;
    QLineEdit *field = fields.at(index);
    setActiveTextField(field);
    // Selecting after focusing makes the next keystroke replace the whole text.
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
}

void FormKeyboardBar::previous()
{
    // indexOf yields -1 when nothing is active or the active entry is no longer listed, and then
    // nothing moves.
    const int index = int(textFields().indexOf(m_active));
    if (index > 0)
        moveTo(index - 1);
}

void FormKeyboardBar::next()
{
    const QList<QLineEdit *> fields = textFields();
    const int index = int(fields.indexOf(m_active));
    if (index >= 0 && index < fields.size() - 1)
        moveTo(index + 1);
}

void FormKeyboardBar::done()
{
    if (m_active)
        m_active->clearFocus();
    m_active = nullptr;
    updateButtons();
    setVisible(false);
}

void FormKeyboardBar::segmentChanged(int segment)
{
    if (segment == 0)
        previous();
    else if (segment == 1)
        next();
}

void FormKeyboardBar::donePressed()
{
    done();
}
