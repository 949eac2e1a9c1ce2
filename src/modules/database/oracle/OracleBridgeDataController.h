#pragma once

#include "modules/database/framework/DatabaseBridgeDataController.h"

// The data controller of the Oracle object screens: the shared object
// actions by OracleDialect (a foreign key's script asked for as
// "REF_CONSTRAINT"), and Dependencies and References, which open the
// dependency or reference screen of the selected object through the
// screen's own segue, leaving the screen's child as it was. Owned by its
// grid view controller; main thread only.
class OracleBridgeDataController : public DatabaseBridgeDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit OracleBridgeDataController(QObject *parent = nullptr);

    Q_INVOKABLE void scriptTouched(QObject *sender) override;
    Q_INVOKABLE void dependentTouched(QObject *sender);
    Q_INVOKABLE void referenceTouched(QObject *sender);

private:
    void openRelated(const QString &screenId);
};
