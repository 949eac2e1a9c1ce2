#pragma once

#include "bridge/Filter.h"
#include "bridge/MatrixResponse.h"
#include "bridge/ResponseRow.h"
#include "bridge/ResponseTable.h"
#include "demo/bridge/BridgeDouble.h"
#include "screens/BaseDataController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

// A table as the bridge sends it (columns as name and header, rows of cell
// values), read by the wire model.
inline ResponseTable tableOf(
    const QList<QPair<QString, QString>> &columns, const QList<QJsonArray> &rows)
{
    const QJsonObject body = BridgeDouble::matrixSuccess(QStringLiteral("T"), columns, rows);
    return MatrixResponse::fromJson(QJsonDocument(body).toJson()).Tables().first();
}

// Puts a table into a data controller as a page load does: the table, and
// its rows (read in place) as the controller's rows.
inline void showTable(BaseDataController *controller, const ResponseTable &table)
{
    controller->setTable(table);
    controller->setRows(RowList(controller->table().Rows()));
}

// A complete condition as the filter list keeps it: "And <header> Contains
// <value>", on the column named as its header.
inline Filter containsCondition(const QString &header, const QString &value)
{
    Filter filter;
    filter.setAndOr(QStringLiteral("And"));
    filter.setHeader(header);
    filter.setOperator(QStringLiteral("Contains"));
    filter.setValue(value);
    filter.setColumn(header);
    filter.setSQL(QStringLiteral("And %1 Contains %2").arg(header, value));
    return filter;
}
