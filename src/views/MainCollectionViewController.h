#pragma once

#include "views/CollectionViewController.h"

#include <QPointer>

#include "views/HorizontalPickerView.h"

// The grid screen of the storyboard's grid scenes: binds the grid to its
// data controller (loading under the progress overlay, taps, the node a
// child screen receives, the table picker of a reply with several tables)
// and prepares the screen each segue opens. Standing alone on its stack
// without a definition it becomes the first screen of the app, the Bridges
// list.
//
// Owned by its navigation controller; main thread only.
class MainCollectionViewController : public CollectionViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit MainCollectionViewController(QObject *parent = nullptr);
    ~MainCollectionViewController() override;

    HorizontalPickerView *pickerView() const { return m_pickerView; }

    void initProperties() override;
    void loadData() override;
    void afterLoad() override;

    // The child screen of a segue: the query screens for their segues, the
    // tapped tile's screen on a menu, else the definition's child screen.
    void prepareForSegue(
        const QString &segue, ViewController *destination, QObject *sender) override;
    // The pager's choice: clears the selection and asks the data controller
    // for the page; nothing on a one-page table with nothing to reload.
    void navigatePage(const QString &word);

protected:
    QWidget *styledSearchBar() const override;

private:
    void buildTablePicker();

    QPointer<HorizontalPickerView> m_pickerView;
};
