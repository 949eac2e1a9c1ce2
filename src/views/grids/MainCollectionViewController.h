#pragma once

#include "views/grids/CollectionViewController.h"

#include <QPointer>

#include "views/widgets/HorizontalPickerView.h"

// The grid screen of the storyboard's grid scenes: binds the grid to its
// data controller (loading under the progress overlay, taps, the node a
// child screen receives, the table picker of a reply with several tables)
// and prepares the screen each segue opens. It also opens what the data
// controller asks for: the pager and add/edit/delete menus, the filter and
// sort lists (pushed on a phone, in a centred popup on a tablet), the
// detail form of a row and the read-only view of a bridge row. Standing
// alone on its stack without a definition it becomes the first screen of
// the app, the Bridges list.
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

    // The child screen of a segue: the screen the segue was asked to open
    // (performSegueToScreen), the query screens for their segues, the
    // tapped tile's screen on a menu, else the definition's child screen.
    void prepareForSegue(
        const QString &segue, ViewController *destination, QObject *sender) override;
    // Opens the screen of the identifier through the segue; the definition
    // is left as it is.
    Q_INVOKABLE void showScreen(const QString &screenId, const QString &segue);

    // The pager's choice: closes the popups, clears the selection and asks
    // the data controller for the page; nothing on a one-page table with
    // nothing to reload.
    Q_INVOKABLE void navigatePage(const QString &word) override;
    // Last, Next, Previous, First, Sort and Filter, on the search button.
    Q_INVOKABLE void showPagerPopup() override;
    // Add, Edit and Delete, on the add/edit/delete button.
    Q_INVOKABLE void showAddEditDeletePopup() override;
    // The menu's choice: 1 add, 2 edit, 3 delete, as the toolbar buttons.
    Q_INVOKABLE void AddEditDeleteAction(int action);
    void showMenuPopup(const MenuItems &items, quint32 anchorButton) override;
    QObject *showDatePicker(const QString &title, const QDateTime &date,
        const QList<QPair<QString, QDateTime>> &presets, quint32 anchorButton,
        const DateSelected &selected) override;

    // The filter list ("InQuery") or the sort list ("Sort"), through the
    // parent node's next segue, or the one given.
    Q_INVOKABLE void showPopup(const QString &key) override;
    Q_INVOKABLE void showPopup(const QString &key, const QString &segue);
    // The tablet's lists: a new grid screen in a 500 x 500 centred popup.
    void showFilterInPopup();
    void showSortInPopup();

    // The definition's detail form for the row; the read-only row view.
    using CollectionViewController::ShowDetail;
    Q_INVOKABLE void ShowDetail(const QVariant &row) override;
    Q_INVOKABLE void ShowRowDetail(const QVariant &row) override;

    // The Close button of a form's popover: an add or edit left unsaved
    // leaves nothing in the store.
    void closebuttonClicked(VyxPopoverController *popover) override;

protected:
    QWidget *styledSearchBar() const override;

private:
    void buildTablePicker();
    void showMenu(const MenuItems &items, QObject *menuBar, quint32 anchorButton);
    void showListInPopup(const QString &screenId);

    QPointer<HorizontalPickerView> m_pickerView;
};
