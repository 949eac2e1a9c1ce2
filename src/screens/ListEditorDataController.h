#pragma once

#include "screens/TableDataController.h"

// The common ground of the filter and sort lists: the list a table screen
// sends with its page requests, edited from a grid opened as a child of that
// screen. The rows are that list's entries (value records); every accepted
// change (an add, an edit, a delete, a drag) goes back into the table
// screen's list at once, so the table's next page request carries it. A
// form's edit reaches the list only through saveRow() of the subclass, once
// it is valid: a cancelled or refused edit leaves the list as it was.
// The search button applies the list: the table screen loads its first page
// again as a new query, and the list closes.
//
// An entry is found again by its value: entries equal in every field are
// interchangeable, so whichever of them goes or changes, the list reads the
// same.
//
// Owned by its grid view controller; main thread only.
class ListEditorDataController : public TableDataController
{
    Q_OBJECT
public:
    explicit ListEditorDataController(QObject *parent = nullptr);

    // The data controller of the table screen whose list this edits: the
    // one of this grid's node. Null once that screen is gone.
    BaseDataController *listOwner() const;

    // The rows are the table screen's list.
    Q_INVOKABLE void loadData(Parent *node) override;
    // Removes the entry the user chose (among the search's rows while a
    // search is active).
    Q_INVOKABLE bool deleteRow();
    // Remembers the entry the form edits.
    Q_INVOKABLE void beforeEdit(const QVariant &row);
    // The table screen's list takes the order the user dragged the rows into.
    Q_INVOKABLE void itemsReorderd();
    // Applies the list: the table screen asks for its first page as a new
    // query; the list closes (its popup on a tablet, popped on a phone).
    Q_INVOKABLE void searchTouched(QObject *sender) override;
    // Keeps the entries whose column header contains the text.
    Q_INVOKABLE void searchData(const QString &text) override;

protected:
    virtual QVariantList ownerRows(const BaseDataController &owner) const = 0;
    virtual void setOwnerRows(BaseDataController &owner, const QVariantList &rows) const = 0;
    virtual QString headerOf(const QVariant &row) const = 0;

    // A list of the table screen as rows, and back.
    template <class T> static QVariantList rowsOf(const QList<T> &entries)
    {
        QVariantList rows;
        rows.reserve(entries.size());
        for (const T &entry : entries)
            rows.append(QVariant::fromValue(entry));
        return rows;
    }
    template <class T> static QList<T> entriesOf(const QVariantList &rows)
    {
        QList<T> entries;
        entries.reserve(rows.size());
        for (const QVariant &row : rows)
            entries.append(row.value<T>());
        return entries;
    }

    // The name of the column the header shows in the table screen's table;
    // null when it shows no such column.
    QString columnForHeader(const QString &header) const;
    // An entry from the form. Refused with "Please enter valid data." when
    // it is not valid; otherwise appended after an add (the last button was
    // add), put in the place of the entry edited after an edit. Answers
    // whether it was valid.
    bool keepRow(const QVariant &row, bool valid);

private:
    void storeRows();

    QVariant m_editedRow;
};
