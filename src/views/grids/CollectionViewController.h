#pragma once

#include "screens/GridScreen.h"
#include "views/grids/GridViewControllerProtocol.h"
#include "views/navigation/BaseViewController.h"

#include <QPointer>
#include <QRectF>

#include <memory>

class HorizontalPickerView;
class QAbstractItemView;
class QAction;
class QModelIndex;
class RowViewContoller;
class SearchBar;

// A grid screen: the data controller's rows laid out by the screen's row
// presenter (tiles or columns) under a search bar, with the selection and
// its flash, the page picker in the navigation bar, and the swipe that puts
// tiles into edit mode. Loads under the progress overlay when `refresh` is
// set and finishes every load in afterLoad.
//
// Owns its row presenter (which owns the item view's model); main thread
// only. What the data controller and the presenter ask of it is GridScreen
// and GridViewControllerProtocol.
class CollectionViewController : public BaseViewController,
                                 public GridViewControllerProtocol,
                                 public GridScreen
{
    Q_OBJECT
public:
    explicit CollectionViewController(QObject *parent = nullptr);
    ~CollectionViewController() override;

    // --- GridScreen and GridViewControllerProtocol
    ScreenData *screen() const override;
    Parent *parentNode() const override;
    BaseDataController *dataController() const override;
    bool refresh() const override;
    qint64 selectedRow() const override { return m_selectedRow; }
    void setSelectedRow(qint64 row) override { m_selectedRow = row; }
    std::unique_ptr<Parent> createParent() override;
    QObject *rowViewContoller() const override;
    RowViewContoller *presenter() const { return m_rowViewContoller.get(); }
    qint64 pageSize() const override;
    std::optional<GMGridData> getGMGridData(qint64 index) override;
    QRectF gridviewContentSize() override;
    void selectRow(qint64 index) override;
    void tapOnDisclosure(qint64 index) override;
    void afterLoad() override;
    void refreshGrid() override;
    void refreshView() override;
    void displayPageNumber() override;
    void showHud() override;
    void hideHud() override;
    void performSegue(const QString &segue, QObject *sender) override;
    bool performSegueToScreen(
        const QString &segue, const QString &screenId, QObject *sender) override;
    void popToRootViewController() override;
    void poptoscreen(const QString &screenId) override;
    using BaseViewController::ShowDetail;
    void ShowDetail(
        const QVariant &data, const QMetaObject *detailType, const QString &title) override;
    bool isButtonInTopBar(const QWidget *button) const override;
    void dismissPopup() override;
    void popViewController() override;
    bool pushScreen(QObject *screen) override;
    bool showPopupScreen(QObject *screen, const QSizeF &contentSize, bool doneButton) override;

    // --- the grid
    QAbstractItemView *grid() const;
    SearchBar *searchBar() const;
    HorizontalPickerView *pagePicker() const;
    void initProperties() override;
    void customViewWillAppear() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void setBackGround() override;
    void orientationChanged() override;
    virtual void localLoadData(bool flag);
    virtual void loadData();
    virtual void tapOnItem(qint64 index);
    void createGrid();
    void changeRowViewController(const QMetaObject *presenterClass) override;
    void clearHeaders();
    void showHideSearchBar() override;
    void unselectRow(qint64 index);
    void internalSelectRow();
    // The view of the first toolbar button of this code; null when none shows.
    QWidget *viewForButton(quint32 code) const;

    // Search bar handling, as the search bar reports it.
    void searchTextChanged(const QString &text);
    void searchCancelled();

    // Swipes over the rows: into and out of edit mode.
    void leftSwipeHandle();
    void rightSwipeHandle();

protected:
    void loadView() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Places the search bar and the grid in the view.
    virtual void layoutSubviews();

private:
    void itemClicked(const QModelIndex &index);
    void flash(qint64 row, const QColor &end, bool keep);
    void setPageItem(QAction *item);
    // Deletes the item view, its event filter first.
    void dropGrid();

    QPointer<QAbstractItemView> m_grid;
    // The grid's viewport, compared with the watched object without calling
    // into the grid, which may be on its way out.
    QPointer<QWidget> m_gridViewport;
    qint64 m_selectedRow = -1;
    // The row painted as selected; the view changes its own selection on a
    // press, so it cannot tell which row to repaint.
    qint64 m_highlightedRow = -1;
    QPointer<SearchBar> m_searchBar;
    std::unique_ptr<RowViewContoller> m_rowViewContoller;
    QPointer<HorizontalPickerView> m_pagePicker;
    QPointer<QAction> m_pagePickerItem;
    QPoint m_pressPosition;
    bool m_pressed = false;
};
