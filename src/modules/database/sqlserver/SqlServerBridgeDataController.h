#pragma once

#include "screens/TableDataController.h"

class BridgeResponse;

// The data controller of the SQL Server module's catalogue screens: the
// framework loads, pages, searches and sorts their rows; this adds the SQL
// Server actions on the selected row. Script asks the bridge for the
// object's script and opens it in the query studio; Size and Help run a
// system procedure and show its result grid; Start and Stop change an agent
// job's state after a confirmation; Delete on the tables screen opens the
// table's drop statement, as the bridge writes it, in the studio; Add and
// Edit there open the table designer. Only Start and Stop change the server
// by themselves.
//
// Owned by its grid view controller; main thread only.
class SqlServerBridgeDataController : public TableDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SqlServerBridgeDataController(QObject *parent = nullptr);
    ~SqlServerBridgeDataController() override;

    // A tap only selects; the disclosure navigates.
    Q_INVOKABLE void tapOnItem(qint64 index) override;
    Q_INVOKABLE void scriptTouched(QObject *sender);
    Q_INVOKABLE void sizeTouched(QObject *sender);
    Q_INVOKABLE void helpTouched(QObject *sender);
    // The jobs screen's toolbar operation for Start (14) and Stop (15).
    Q_INVOKABLE void showAgentAction(QObject *sender);
    void alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex) override;
    // Both open the table designer (on the tables screen only).
    Q_INVOKABLE void addRow();
    Q_INVOKABLE void editRow() override;
    Q_INVOKABLE void showTableAddEditScreen();
    // The selected table's drop statement into the query studio; answers
    // false, so the list stays as it is.
    Q_INVOKABLE bool deleteRow();

    // "Start" for 14, "Stop" for 15, null otherwise.
    static QString getAgentAction(quint64 buttonCode);
    // A name inside the brackets of a procedure's argument: "]" doubled,
    // so that the name cannot end the brackets early.
    static QString bracketed(const QString &name);
    // "sp_spaceused" for a database, "sp_spaceused [schema.table]" for a
    // table (the names bracketed).
    static QString sizeText(const QString &schema, const QString &table);
    // "command [schema.name]", or "command [name]" without a schema.
    static QString helpText(const QString &command, const QString &schema, const QString &name);

private:
    // The first key field's value in the selected row; null without one.
    QString selectedKey() const;
    QString databaseOnPath() const;
    // Size and Help: the text run on the database, its result grid shown.
    void runForResult(const QString &database, const QString &text);
    void showResult(const std::shared_ptr<BridgeResponse> &response);
    void openStudioWithFirstRow(const std::shared_ptr<BridgeResponse> &response);
};
