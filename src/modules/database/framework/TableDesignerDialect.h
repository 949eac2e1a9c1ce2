#pragma once

#include "bridge/ResponseColumn.h"
#include "bridge/ResponseRow.h"
#include "modules/database/framework/TableColumn.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

class TableDesignerDataController;

// What one database's table designer says in its own words: the names of
// the grid's cells, the words its flags are written in, its services and
// the parameters of its calls. The designer's classes
// (TableDesignerDataController, TableDesignerViewController,
// TableDesignerColumnForm) do the rest the same way for every dialect. A
// dialect is a constant a module defines once; any thread.
//
// A dialect without an identity cell (`cells.identity` empty) has no
// Identity switch and never writes one; a dialect without a schema call
// (`schemaMethod` empty) shows no schema control and takes the schema from
// the navigation path in its scriptParameters.
struct TableDesignerDialect
{
    // The cell of each TableColumn field, in the order they are written.
    struct Cells
    {
        QString name;
        QString type;
        QString length;
        QString precision;
        QString scale;
        QString nullable;
        QString primaryKey;
        QString identity;
        QString defaultValue;
    };
    // How a flag is written: the yes word and the no word; a cell reads as
    // yes only when it holds exactly the yes word.
    struct Flag
    {
        QString yes;
        QString no;
    };

    Cells cells;
    Flag nullable;
    Flag primaryKey;
    Flag identity;
    // A missing length, precision or scale cell reads as 0 (else as the
    // cell holds it: nothing).
    bool missingNumbersAsZero = false;
    // The caption of the identity switch ("Identity", "Auto Increment").
    QString identityCaption;

    // The table service: its data types method, its DDL methods.
    QString tableService;
    QString dataTypesMethod;
    QString createMethod = QStringLiteral("CreateTable");
    QString alterMethod = QStringLiteral("AlterTable");

    // The tables screen that opens the designer and the column naming a
    // table there.
    QString tablesScreen;
    QString tableColumn;

    // The schema control: the paged call listing the schemas (empty: none),
    // the column holding their names, the column of the tables screen
    // holding an edited table's schema and the schema preferred when adding.
    QString schemaService;
    QString schemaMethod;
    QString schemaNameColumn;
    QString tableSchemaColumn;
    QString preferredSchema;

    // The columns call's parameters in a table mode (1 add, 2 edit).
    std::function<QVariantList(const TableDesignerDataController &designer, quint64 mode)>
        columnsParameters;
    // The schema call's parameters.
    std::function<QVariantList(const TableDesignerDataController &designer)> schemaParameters;
    // The DDL call's parameters: the table name as typed, the schema chosen
    // (empty without a schema control) and the column table.
    std::function<QVariantList(const TableDesignerDataController &designer, const QString &table,
        const QString &schema, const QVariant &columnTable)>
        scriptParameters;

    // A grid row read into a column, and a column written into a row.
    TableColumn columnFromRow(const ResponseRow &row, const QList<ResponseColumn> &columns) const;
    // The (cell name, value) pairs of a column, in the order of `cells`.
    QList<QPair<QString, QVariant>> cellsOf(const TableColumn &column) const;
};
