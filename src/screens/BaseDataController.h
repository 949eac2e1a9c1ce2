#pragma once

#include "bridge/Filter.h"
#include "bridge/MatrixResponse.h"
#include "bridge/ResponseTable.h"
#include "bridge/SingleResponse.h"
#include "bridge/Sort.h"
#include "screens/RowList.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <variant>

class GridScreen;
class Parent;

// The base of every screen's data controller: the rows shown, the last bridge
// reply and its table, filters and sorts, local search state, the paging
// change flag, and the last toolbar action. Receives every toolbar action:
// records the button code, then calls the controller's hook ("addTouched")
// when the controller declares one (see DataControllerPtotocol); an exception
// out of a hook is shown to the user and the screen keeps its state.
//
// Owned by its view controller (set as `viewController`, held weakly here).
// Main thread only.
class BaseDataController : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit BaseDataController(QObject *parent = nullptr);
    ~BaseDataController() override;

    // --- the last reply: a paged reply or a single one (never both)
    const SingleResponse *singleResponse() const;
    const MatrixResponse *matrixResponse() const;
    bool hasResponse() const { return !std::holds_alternative<std::monostate>(m_response); }
    void setResponse(const MatrixResponse &response) { m_response = response; }
    void setResponse(const SingleResponse &response) { m_response = response; }
    void clearResponse() { m_response = std::monostate(); }

    // The result table shown; hasTable() is false until a reply brought one.
    const ResponseTable &table() const { return m_table; }
    bool hasTable() const { return m_hasTable; }
    void setTable(const ResponseTable &table);
    void clearTable();

    // The rows shown: row objects, or a table's rows read in place (see
    // RowList). The reference holds until the rows are set again.
    const RowList &rows() const { return m_rows; }
    void setRows(const RowList &rows) { m_rows = rows; }
    QList<Filter> filters() const { return m_filters; }
    void setFilters(const QList<Filter> &filters) { m_filters = filters; }
    QList<Sort> sorts() const { return m_sorts; }
    void setSorts(const QList<Sort> &sorts) { m_sorts = sorts; }
    bool queryChanged() const { return m_queryChanged; }
    void setQueryChanged(bool changed) { m_queryChanged = changed; }
    quint64 lastClickedButton() const { return m_lastClickedButton; }
    void setLastClickedButton(quint64 code) { m_lastClickedButton = code; }
    const RowList &searchRows() const { return m_searchRows; }
    void setSearchRows(const RowList &rows) { m_searchRows = rows; }
    QStringList pickerData() const { return m_pickerData; }
    void setPickerData(const QStringList &data) { m_pickerData = data; }
    QVariant extraData() const { return m_extraData; }
    void setExtraData(const QVariant &data) { m_extraData = data; }
    QObject *viewController() const { return m_viewController; }
    void setViewController(QObject *controller) { m_viewController = controller; }
    QObject *lastDetailViewController() const { return m_lastDetailViewController; }
    void setLastDetailViewController(QObject *form) { m_lastDetailViewController = form; }
    QVariant detailRowInAction() const { return m_detailRowInAction; }
    void setDetailRowInAction(const QVariant &row) { m_detailRowInAction = row; }
    QVariantMap searchColumns() const { return m_searchColumns; }
    void setSearchColumns(const QVariantMap &columns) { m_searchColumns = columns; }
    quint64 ipadColumns() const { return m_ipadColumns; }
    void setIpadColumns(quint64 columns) { m_ipadColumns = columns; }
    bool isSearchActive() const { return m_isSearchActive; }
    void setIsSearchActive(bool active) { m_isSearchActive = active; }

    // --- row access: the search rows while a search is active, else rows
    quint64 count() const;
    // The row at the index of the active rows; invalid (nil) out of range.
    QVariant getRowData(qint64 index) const;
    const RowList &activeRows() const;
    bool doesRowExist() const;

    // The value of a column in the row selected on the screen of that
    // identifier: this grid's own selection when it shows that screen,
    // otherwise the nearest node above with that screen. Invalid (nil) when
    // the screen is not on the chain, nothing (valid) is selected there, or
    // its table has no such column.
    QVariant getColumnValueInScreen(
        const QString &screenId, const QString &column, Parent *parent) const;

    // The grid that owns this controller, when it is one.
    GridScreen *grid() const;

    // --- members of the controller protocol that the base answers
    Q_INVOKABLE virtual void tapOnItem(qint64 index);
    Q_INVOKABLE virtual bool isAsyncLoad();
    Q_INVOKABLE virtual qint64 determineSelectedRow();

    // Wheel picker data source and delegate; the table controller answers
    // them for its page picker.
    virtual qint64 numberOfItemsInPickerView(QObject *picker);
    virtual QString pickerViewTitleForItem(QObject *picker, qint64 item);
    virtual void pickerViewDidSelectItem(QObject *picker, qint64 item);

    // --- toolbar actions (the sender is the button, carrying its code as
    // tag): the actions of the button table (ToolBarAction.h) that record
    // their code. Refresh, query, next and check-in belong to the
    // controllers that show them.
    Q_INVOKABLE void add(QObject *sender);
    Q_INVOKABLE void edit(QObject *sender);
    Q_INVOKABLE void remove(QObject *sender);
    Q_INVOKABLE void search(QObject *sender);
    Q_INVOKABLE void script(QObject *sender);
    Q_INVOKABLE void mail(QObject *sender);
    Q_INVOKABLE void dependent(QObject *sender);
    Q_INVOKABLE void reference(QObject *sender);
    Q_INVOKABLE void home(QObject *sender);
    Q_INVOKABLE void size(QObject *sender);
    Q_INVOKABLE void start(QObject *sender);
    Q_INVOKABLE void stop(QObject *sender);
    Q_INVOKABLE void note(QObject *sender);
    Q_INVOKABLE void history(QObject *sender);
    Q_INVOKABLE void unlock(QObject *sender);
    Q_INVOKABLE void undo(QObject *sender);
    Q_INVOKABLE void checkout(QObject *sender);
    Q_INVOKABLE void pause(QObject *sender);
    Q_INVOKABLE void restart(QObject *sender);
    Q_INVOKABLE void suspend(QObject *sender);
    Q_INVOKABLE void help(QObject *sender);
    Q_INVOKABLE void calendar(QObject *sender);
    Q_INVOKABLE void detail(QObject *sender);
    Q_INVOKABLE void settings(QObject *sender);
    Q_INVOKABLE void addeditdelete(QObject *sender);
    Q_INVOKABLE void save(QObject *sender);
    Q_INVOKABLE void open(QObject *sender);
    Q_INVOKABLE void video(QObject *sender);
    Q_INVOKABLE void quickstart(QObject *sender);
    Q_INVOKABLE void expandcollapse(QObject *sender);
    Q_INVOKABLE void sort(QObject *sender);
    Q_INVOKABLE void columns(QObject *sender);
    Q_INVOKABLE void order(QObject *sender);
    Q_INVOKABLE void chart(QObject *sender);
    Q_INVOKABLE void share(QObject *sender);
    Q_INVOKABLE void filter(QObject *sender);
    Q_INVOKABLE void apply(QObject *sender);
    Q_INVOKABLE void sendicloud(QObject *sender);
    Q_INVOKABLE void database(QObject *sender);

protected:
    // A toolbar action of the button table: records the code, then runs
    // the hook when declared, guarded; the home button without its hook
    // pops to the first screen.
    void toolbarAction(quint32 code, const char *hook, QObject *sender);

private:
    std::variant<std::monostate, SingleResponse, MatrixResponse> m_response;
    ResponseTable m_table;
    bool m_hasTable = false;
    RowList m_rows;
    QList<Filter> m_filters;
    QList<Sort> m_sorts;
    bool m_queryChanged = false;
    quint64 m_lastClickedButton = 0;
    RowList m_searchRows;
    QStringList m_pickerData;
    QVariant m_extraData;
    QPointer<QObject> m_viewController;
    QPointer<QObject> m_lastDetailViewController;
    QVariant m_detailRowInAction;
    QVariantMap m_searchColumns;
    quint64 m_ipadColumns = 0;
    bool m_isSearchActive = false;
};
