#pragma once

#include <QListWidget>

class FormSection;
struct FormAppearance;

// The rows of a sorting section: one item per element (its title shown, its
// key kept), which the user drags into a new order. After every move the
// section's elements take the order the list shows, so the section's value
// is always the keys as the user sees them.
//
// The section is owned by the form's root, which outlives the list. Owned
// by the form table; main thread only.
class FormSortingList : public QListWidget
{
    Q_OBJECT
public:
    // `name` is what assistive tools call the list: the section's title, or
    // the form's when the section has none.
    FormSortingList(FormSection *section, const FormAppearance &appearance, const QString &name,
        QWidget *parent = nullptr);

    FormSection *section() const { return m_section; }
    // The keys of the items, top to bottom.
    QStringList keys() const;
    // Shows the section's elements again.
    void updateFromSection();

    QSize sizeHint() const override;

private:
    void syncSection();

    FormSection *m_section;
    int m_rowHeight;
    bool m_updating = false;
};
