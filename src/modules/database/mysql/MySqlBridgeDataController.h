#pragma once

#include "screens/TableDataController.h"

// The data controller of the MySQL module's object screens: the framework
// loads, pages, searches and sorts their rows; this adds the MySQL actions.
// Script fetches an object's CREATE statement and opens it in the query
// studio; Delete on the tables screen opens the table's DROP statement in
// the studio, never running it; Add and Edit there hand over to the table
// designer. Nothing here changes the server by itself.
//
// Owned by its grid view controller; main thread only.
class MySqlBridgeDataController : public TableDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit MySqlBridgeDataController(QObject *parent = nullptr);
    ~MySqlBridgeDataController() override;

    // A tap only selects; the disclosure navigates.
    Q_INVOKABLE void tapOnItem(qint64 index) override;
    // The selected object's CREATE statement into the query studio.
    Q_INVOKABLE void scriptTouched(QObject *sender);
    // Both open the table designer (on the tables screen only).
    Q_INVOKABLE void addRow();
    Q_INVOKABLE void editRow() override;
    Q_INVOKABLE void showTableAddEditScreen();
    // The selected table's DROP statement into the query studio; answers
    // false, so the list stays as it is.
    Q_INVOKABLE bool deleteRow();

    // "DROP TABLE `schema`.`table` ", a back-quote inside a name doubled.
    static QString dropTableStatement(const QString &schema, const QString &table);
    // The service type of the module's short type name ("MySql.Database").
    static QString serviceType(const QString &shortType);
};
