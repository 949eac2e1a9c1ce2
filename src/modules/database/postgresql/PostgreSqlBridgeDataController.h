#pragma once

#include "modules/database/framework/DatabaseBridgeDataController.h"

// The data controller of the PostgreSQL object screens. Its one action is
// Script, whose call names the object by all the screen's key fields (each
// from the screen that supplies that column, else from the selected row),
// between the database and the schema; a key value the path or the row
// lacks stops the script before anything is sent, with an "Error" alert.
// PostgreSQL has no table designer and no drop action. Owned by its grid
// view controller; main thread only.
class PostgreSqlBridgeDataController : public DatabaseBridgeDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit PostgreSqlBridgeDataController(QObject *parent = nullptr);

    Q_INVOKABLE void scriptTouched(QObject *sender) override;

    // [database, [key values], schema, entity]: what follows the token in
    // the script call; throws when a key value is missing.
    static QVariantList scriptParameters(const DatabaseDialect::ScriptTarget &target,
        const QVariant &database, const QVariant &schema);
};
