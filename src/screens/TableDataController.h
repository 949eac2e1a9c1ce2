#pragma once

#include "platform/AlertCenter.h"
#include "screens/BaseDataController.h"
#include "screens/BridgeScreenData.h"
#include "screens/GMGridData.h"

#include <QStringList>

#include <functional>
#include <optional>

class BridgeResponse;
class GridScreen;
class Parent;
class ScreenData;

// The data controller of almost every screen. A menu screen gets one tile per
// child screen; a table screen gets its rows from one paged bridge call whose
// type and method come from the screen's definition and whose positional
// parameters are read from the rows selected on the screens above. Keeps the
// paging state, answers the page picker, presents rows as tiles, derives the
// title and opens the child screen of a row.
//
// Only the reply to the latest page request of a controller is taken: an
// older reply that arrives later is dropped, so the rows never go back to a
// page the user has left. Page numbers sent are never below 1.
//
// It also gives the toolbar hooks and row actions their default behaviour:
// add, edit and delete (after a confirmation), the row's read-only detail,
// the local search, the pager and add/edit/delete menus, tiles per row,
// switching the row presenter, the ordering form, the table picker, mailing
// the shown result as CSV, the share menu and the query studio. A module's
// data controller overrides single hooks and keeps the rest. What the row
// actions call on the subclass, when it declares them (Q_INVOKABLE, found by
// signature as every optional member):
//   void addRow();                      // start an add (usually ShowDetail)
//   void beforeEdit(const QVariant &row); // just before the edit form opens
//   bool canDelete();                   // false: no confirmation, no delete
//   QString deleteMessage();            // the confirmation's text
//   bool deleteRow();                   // delete the selected row; true reloads
//   void searchData(const QString &text); // overrides the table search
//   QVariant getOrderingData();  bool onOrderingComplete(const QStringList &);
// Confirmations: askConfirmation() shows the "Confirmation" alert ("Cancel"
// index 0, "Ok" index 1) tagged with a button code; only "Ok" acts, through
// confirmed(code), which a subclass overrides for its own codes and passes
// the rest on (the delete confirmation is the base's). A subclass that shows
// other alerts with itself as delegate overrides
// alertViewDidDismissWithButtonIndex() for their tags and passes the rest on.
// A reply to show as a grid goes to the central result screen through
// showResult().
//
// Owned by its grid view controller; main thread only.
class TableDataController : public BaseDataController, public AlertViewDelegate
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TableDataController(QObject *parent = nullptr);
    ~TableDataController() override;

    GridScreen *mainGridViewController() const { return grid(); }
    // The definition of the screen shown (the grid's), or null.
    ScreenData *shownScreen() const;

    // --- loading and paging
    Q_INVOKABLE virtual void loadData(Parent *node);
    Q_INVOKABLE virtual bool navigatePage(const QString &word);
    Q_INVOKABLE virtual void navigateToPageNumber(qint64 page);
    Q_INVOKABLE virtual void loadPageData(const QVariantMap &request);
    Q_INVOKABLE virtual QVariantList getBridgeParameters();
    QVariantList buildParameters(const BridgeScreenData::ParameterMap &map) const;
    // When the table picker shows several tables of a reply: "T1", "T2", ...
    virtual void initTablePickerData();

    // --- presentation
    Q_INVOKABLE virtual std::optional<GMGridData> getGMGridData(qint64 index);
    Q_INVOKABLE virtual QString getTitle();
    Q_INVOKABLE virtual QString getImage();

    // --- navigation and toolbar
    Q_INVOKABLE virtual void tapOnDisclosure(qint64 index);
    Q_INVOKABLE virtual void startTouched(QObject *sender);
    Q_INVOKABLE virtual void stopTouched(QObject *sender);
    Q_INVOKABLE virtual void pauseTouched(QObject *sender);
    Q_INVOKABLE virtual void restartTouched(QObject *sender);
    Q_INVOKABLE virtual void suspendTouched(QObject *sender);
    // Performs the definition's toolbar operation with the button.
    void toolbarAction(QObject *sender);

    // --- row actions. Each begins by discarding unsaved changes of the
    // store, so that a form left without saving leaves nothing behind.
    // True when a row is selected; otherwise says "Please select a Row.".
    Q_INVOKABLE virtual bool isRowSelected();
    // The controller's own addRow(), when it has one.
    Q_INVOKABLE virtual void addTouched(QObject *sender);
    Q_INVOKABLE virtual void editTouched(QObject *sender);
    // The screen's detail form on the selected row (after beforeEdit(row)
    // when the controller has it).
    Q_INVOKABLE virtual void editRow();
    Q_INVOKABLE virtual void removeTouched(QObject *sender);
    // Asks "Delete Record?" (or the controller's deleteMessage()), tagged
    // with the remove code, unless no row is selected or canDelete() says
    // no. "Ok" on that alert (and on no other this controller hears) runs
    // the controller's deleteRow(), and the grid loads again when it
    // answers true.
    Q_INVOKABLE virtual void confirmDelete();
    void alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex) override;
    // The confirmation alert of an action: the message, "Cancel" and "Ok",
    // this controller as delegate, the button code as tag.
    Alert *askConfirmation(const QString &message, quint32 code);
    // "Ok" on a confirmation (or another alert of this controller) tagged
    // `code`, guarded: the base runs the delete for the remove code.
    virtual void confirmed(int code);
    // The reply as a result grid: it becomes the extra data, where the
    // result screen finds it, and the screen's segue (the parent node's next
    // segue when the screen's own is the query studio's) opens the result
    // screen; the definition is left as it is. False when nothing opened.
    bool showResult(const MatrixResponse &response);
    // The refresh button: the grid loads again.
    Q_INVOKABLE virtual void refresh(QObject *sender);
    // Switches the grid between the definition's row view and its alternate.
    Q_INVOKABLE virtual void expandcollapseTouched(QObject *sender);
    // The read-only view of the selected row.
    Q_INVOKABLE virtual void detailTouched(QObject *sender);
    // In the navigation bar the search button shows or hides the search
    // bar; in the toolbar it opens the pager menu.
    Q_INVOKABLE virtual void searchTouched(QObject *sender);
    Q_INVOKABLE virtual void addeditdeleteTouched(QObject *sender);
    // Back to the module's home screen.
    Q_INVOKABLE virtual void homeTouched(QObject *sender);
    // Mails the tables of the last reply as CSV text, built on a worker
    // thread from a copy taken here; "No data to Email." when there is none.
    Q_INVOKABLE virtual void mailTouched(QObject *sender);
    // The application's report menu for this controller.
    Q_INVOKABLE virtual void shareTouched(QObject *sender);
    // On tiles: a menu of one to four tiles per row.
    Q_INVOKABLE virtual void columnsTouched(QObject *sender);
    // The ordering form, when there are rows to order.
    Q_INVOKABLE virtual void orderTouched(QObject *sender);
    // Opens an empty query studio.
    Q_INVOKABLE virtual void query(QObject *sender);
    // Tiles per row on tablets; the grid redraws.
    void columnsHandler(quint64 columns);

    // The table of that index of the last reply, without a bridge call.
    Q_INVOKABLE virtual void selectTable(qint64 index);
    // Forwarded to the grid: redraw the rows held, or load them again.
    void refreshGrid();
    void refreshView();

    // Local search over the rows: those with a cell whose text contains the
    // text, ignoring case and diacritics.
    Q_INVOKABLE virtual void searchData(const QString &text);
    // Local search: switches the search on with the rows that pass, and
    // redraws the grid.
    void filterRows(const QString &text, const std::function<bool(const QVariant &)> &block);

    // --- page picker
    qint64 numberOfItemsInPickerView(QObject *picker) override;
    QString pickerViewTitleForItem(QObject *picker, qint64 item) override;
    void pickerViewDidSelectItem(QObject *picker, qint64 item) override;

    // --- class operations
    // One tile per screen identifier, made from the child's definition.
    static QVariantList buildContentMenu(const QStringList &screenIds, Parent *parent);
    // One tile per caption, all with the same image.
    static QVariantList buildContentMenu(const QStringList &captions, const QString &image);
    // One tile per caption, the image of the same index.
    static QVariantList buildContentMenuWithImage(
        const QStringList &captions, const QStringList &images);
    // Pops the grid back to its module's home screen (the first screen when
    // the module has none).
    static void gotoHome(GridScreen *controller);
    // The home screen of an application tag; null when it has none.
    static QString homeScreenFor(const QString &tag);
    // Passes a bridge row (ResponseRow) with a cell whose text (a text, or
    // the decimal text of a number) contains the text, ignoring case and
    // diacritics.
    static std::function<bool(const QVariant &)> getTableSearchBlock(const QString &text);
    // Passes a tile (GMGridData) whose caption contains the text, ignoring
    // case and diacritics.
    static std::function<bool(const QVariant &)> getMenuSearchBlock(const QString &text);
    // Whether text contains part, ignoring case and diacritics.
    static bool containsIgnoringCaseAndDiacritics(const QString &text, const QString &part);
    // The mailed text of the tables: for each table with rows, a separator
    // line after an earlier table, the header line, one line per row and an
    // empty line. Technical ("QDGUDP") columns are left out; a row's cells
    // are matched to the columns by the column's Order; fields are quoted
    // with their double quotes made apostrophes, a flag is 1 or 0 (as the
    // local search reads it), an empty cell is left empty.
    static QString csvText(const QList<ResponseTable> &tables);
    // Where the mailed CSV goes until the user puts in an address.
    static QString mailPlaceholderRecipient();

protected:
    // Takes a page reply: only the latest request's reply, only on Success.
    virtual void pageLoaded(const std::shared_ptr<BridgeResponse> &response);

private:
    BridgeScreenData *bridgeScreen() const;
    std::optional<QVariantList> bridgeParameters();

    quint64 m_pageRequest = 0;
};
