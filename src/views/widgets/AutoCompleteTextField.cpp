/*
 * Completes as the user types. textEdited, which fires for the user's edits and not for setText,
 * drives complete. complete records the typed text and, unless the key was a deletion, fills in
 * the rest of the first matching candidate as a selection. keyPressEvent raises the deletion flag
 * only while the base handler runs.
 */
#include "views/widgets/AutoCompleteTextField.h"

#include <QKeyEvent>

AutoCompleteTextField::AutoCompleteTextField(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &AutoCompleteTextField::complete);
}

QString AutoCompleteTextField::getAutoCompleteText() const
{
    return m_suffix.isEmpty() ? m_typed : m_candidate;
}

void AutoCompleteTextField::keyPressEvent(QKeyEvent *event)
{
    // Deleting must not bring the suggestion straight back.
    m_deleting = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    QLineEdit::keyPressEvent(event);
    m_deleting = false;
}

void AutoCompleteTextField::complete(const QString &typed)
{
    m_typed = typed;
    m_suffix.clear();
    m_candidate.clear();
    if (typed.isEmpty() || m_deleting)
        return;
    const QString lower = typed.toLower();
    for (const QString &candidate : std::as_const(m_candidates)) {
        // Only a strictly longer candidate can add a rest, and candidates are tried in list order,
        // so the first match wins.
        if (candidate.length() > typed.length() && candidate.toLower().startsWith(lower)) {
            m_candidate = candidate;
            m_suffix = candidate.mid(typed.length());
            const QSignalBlocker blocker(this);
            setText(typed + m_suffix);
            setSelection(int(typed.length()), int(m_suffix.length()));
            return;
        }
        // An exact match that comes before any longer one ends the search: "ab" against ["Ab",
        // "Abc"] suggests nothing.
        if (candidate.compare(typed, Qt::CaseInsensitive) == 0)
            return;
    }
}
