#pragma once

#include "modules/database/framework/DatabaseBridgeDataController.h"

class BridgeResponse;

// The data controller of the SQL Server module's catalogue screens: the
// framework's object screens (paging, search, sort, the designer launch
// from the tables screen) by SqlServerDialect, with SQL Server's own
// actions on the selected row. Script asks the screen's own service for the
// object's script ("GetScript", its parameters from the screen's script
// parameters) and opens it in the query studio; Size and Help run a system
// procedure and show its result grid; Start and Stop change an agent job's
// state after a confirmation; Delete on the tables screen opens the table's
// drop statement, as the bridge writes it, in the studio. Only Start and
// Stop change the server by themselves.
//
// Owned by its grid view controller; main thread only.
class SqlServerBridgeDataController : public DatabaseBridgeDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SqlServerBridgeDataController(QObject *parent = nullptr);
    ~SqlServerBridgeDataController() override;

    Q_INVOKABLE void scriptTouched(QObject *sender) override;
    Q_INVOKABLE void sizeTouched(QObject *sender);
    Q_INVOKABLE void helpTouched(QObject *sender);
    // The jobs screen's toolbar operation for Start (14) and Stop (15).
    Q_INVOKABLE void showAgentAction(QObject *sender);
    // The selected table's drop statement into the query studio; answers
    // false, so the list stays as it is.
    Q_INVOKABLE bool deleteRow() override;

    // "Start" for 14, "Stop" for 15, null otherwise.
    static QString getAgentAction(quint64 buttonCode);
    // "sp_spaceused" for a database, "sp_spaceused [schema.table]" for a
    // table (the names bracketed).
    static QString sizeText(const QString &schema, const QString &table);
    // "command [schema.name]", or "command [name]" without a schema.
    static QString helpText(const QString &command, const QString &schema, const QString &name);

protected:
    // "Ok" on a job's confirmation, tagged with the button's code.
    void confirmed(int code) override;

private:
    // The first key field's value in the selected row; null without one.
    QString selectedKey() const;
    QString databaseOnPath() const;
    // Size and Help: the text run on the database, its result grid shown.
    void runForResult(const QString &database, const QString &text);
    void openStudioWithFirstRow(const std::shared_ptr<BridgeResponse> &response);
};
