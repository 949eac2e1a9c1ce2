#pragma once

#include <QLineEdit>
#include <QStringList>

// A text field that completes the typed text with the first candidate that
// starts with it (compared in lower case), showing the rest selected after
// the cursor. Owned by its form; main thread only.
class AutoCompleteTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit AutoCompleteTextField(QWidget *parent = nullptr);

    void setAutoCompletes(const QStringList &candidates) { m_candidates = candidates; }
    QStringList getAutoCompletes() const { return m_candidates; }
    // The full suggested value: the matching candidate itself while a
    // completion shows (so the value always spells a candidate), else the
    // typed text.
    QString getAutoCompleteText() const;
    // The text the user typed, without the suggested rest.
    QString typedText() const { return m_typed; }
    QString completionSuffix() const { return m_suffix; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void complete(const QString &typed);

    QStringList m_candidates;
    QString m_typed;
    QString m_suffix;
    QString m_candidate;
    bool m_deleting = false;
};
