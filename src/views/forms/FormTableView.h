#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

class FormCell;
class FormElement;
class FormRoot;
class FormSection;
class FormSortingList;
class QLineEdit;
struct FormAppearance;

// A form laid out as a grouped table: each section a white group of rows
// under its title on the form's background, one FormCell per element, a
// FormSortingList for a sorting section. reloadData() builds the rows again
// from the root (after the elements were bound to another record). Reports
// the buttons' actions and the entry that begins editing.
//
// Does not own the root (the form controller does, and outlives this view).
// Owned by the form's view; main thread only.
class FormTableView : public QScrollArea
{
    Q_OBJECT
public:
    explicit FormTableView(FormRoot *root, QWidget *parent = nullptr);

    FormRoot *root() const { return m_root; }
    void reloadData();

    QList<FormCell *> cells() const;
    FormCell *cellForElement(const FormElement *element) const;
    // The control bound to the key (entry, list, switch), or null.
    QWidget *controlForKey(const QString &key) const;
    // The text and number entries, in the order the user walks them.
    QList<QLineEdit *> textFields() const;
    FormSortingList *sortingList(const QString &sectionKey) const;

    // The width t of a section's title column: the widest title of its text
    // entries and choice lists on one line in the label font (17 points when
    // the font has no size), plus the image width and 16 for one with an
    // image, plus 10. Measured once per section and kept there.
    static double titleColumnWidth(FormSection *section, const FormAppearance &appearance);

    QSize sizeHint() const override;

signals:
    void actionTriggered(const QString &action, QObject *sender);
    void textFieldActivated(QLineEdit *field);
    // The rows were built again.
    void reloaded();

private:
    void build();

    FormRoot *m_root;
    QPointer<QWidget> m_content;
    QList<QPointer<FormCell>> m_cells;
    QList<QPointer<FormSortingList>> m_sortingLists;
};
