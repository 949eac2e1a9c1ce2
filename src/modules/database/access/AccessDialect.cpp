#include "modules/database/access/AccessDialect.h"

#include "modules/database/framework/DatabaseBridgeDataController.h"

DatabaseDialect AccessDialect::dialect()
{
    DatabaseDialect dialect;
    dialect.module = QStringLiteral("Access");
    // A single call (no script column): the text is the reply's first row.
    dialect.scriptParameters = [](const DatabaseDialect::ScriptTarget &target) {
        return QVariantList { QVariant(DatabaseBridgeDataController::requiredKeyValues(target)),
            target.entity };
    };
    return dialect;
}
