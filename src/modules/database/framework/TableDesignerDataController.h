#pragma once

#include "modules/database/framework/TableColumn.h"
#include "modules/database/framework/TableDesignerDialect.h"
#include "screens/TableDataController.h"

#include <QStringList>

#include <functional>

class TableDesignerViewController;

// The data controller of a table designer: the column grid is the column
// table the bridge returns for the table (none for a new one), loaded once
// and then edited only here, row by row, through the column form; Script
// sends the grid to the bridge, which answers the table's CREATE or ALTER
// statement, and that opens in the query studio. Nothing runs on the server
// from here.
//
// The table mode is the tables screen's last button: 1 adds a table, 2
// edits the one selected there. The data types the column form offers are
// fetched once, before the first form shows, so that the GUI thread never
// waits for them. A dialect's subclass gives dialect() and is otherwise
// this class.
//
// Owned by the designer screen; main thread only.
class TableDesignerDataController : public TableDataController
{
    Q_OBJECT
public:
    ~TableDesignerDataController() override;

    virtual const TableDesignerDialect &dialect() const = 0;
    // The designer screen (the grid's view controller), or null.
    TableDesignerViewController *tableViewController() const;
    // 1 when adding a table, 2 when editing one; what the tables screen's
    // last button was.
    quint64 tableMode() const;

    // Loads the columns once, every row on one page; a held reply keeps
    // the local edits.
    void loadData(Parent *node) override;
    // The columns call's parameters (the screen's determinBridgeParameters).
    Q_INVOKABLE QVariantList tableParameters();
    // "None" and the server's data types, fetched once; when a column is
    // being edited, its type too if the list lacks it (the cached list
    // stays as the server gave it). Empty until fetched.
    Q_INVOKABLE QStringList getDataTypes() const;
    bool dataTypesFetched() const { return m_typesFetched; }
    // Whether the columns call answered: without its table, columns can
    // neither be added nor scripted.
    bool columnsLoaded() const;

    // The column form: for a new column (Add), the selected one (Edit).
    Q_INVOKABLE void addRow();
    void editRow() override;
    // Takes the selected column out of the grid.
    Q_INVOKABLE bool deleteRow();
    // A new column: lengths 0, texts empty.
    Q_INVOKABLE QVariant getnewRow();
    // Checks the column (name, duplicate, type) and writes it into the grid:
    // a new row after the last on Add, the selected row on Edit. False after
    // one information alert naming every problem.
    Q_INVOKABLE bool saveRow(const QVariant &record);
    // The grid's DDL from the bridge into the query studio.
    Q_INVOKABLE void scriptTouched(QObject *sender);

    // The text of that column in the row selected on that screen of the
    // designer's navigation path (the tables screen's table, the database
    // or owner above it); empty when the path has none.
    QString valueOnPath(const QString &screen, const QString &column) const;

    // The problems of a column, in the order the form reports them.
    QStringList validationMessages(const TableColumn &column) const;
    // The Order a new row gets: one more than the largest there is.
    static quint64 nextOrder(const ResponseTable &table);

protected:
    explicit TableDesignerDataController(QObject *parent = nullptr);
    void pageLoaded(const std::shared_ptr<BridgeResponse> &response) override;

private:
    // Runs `then` once the data types are there (at once when fetched).
    void withDataTypes(const std::function<void()> &then);
    void showColumnForm(const TableColumn &column, const QString &title);
    // Writes the column's cells into the row; false with *missing naming a
    // cell the grid has no column for (nothing is written then).
    bool writeColumn(ResponseRow &row, const TableColumn &column, QString *missing) const;
    void redraw();

    QStringList m_dataTypes;
    bool m_typesFetched = false;
    bool m_typesRequested = false;
    bool m_columnsFailed = false;
};
