#pragma once

#include "screens/TableDataController.h"

class ReflectorViewController;

// The data controller of an object-browser level: asks for the children of
// the node the level was opened on (the top level: of the assembly), opens
// a node with children as a deeper level and hands a leaf (or the selected
// row, on the script button) to the delegate for its source. Rows show the
// image the machine names for them.
//
// Owned by its level; main thread only.
class ReflectorDataController : public TableDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ReflectorDataController(QObject *parent = nullptr);

    ReflectorViewController *reflectorViewController() const;

    // [assembly id, the parent node's "Id" or an empty text at the top].
    Q_INVOKABLE QVariantList reflectorParameters();
    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
    Q_INVOKABLE void scriptTouched(QObject *sender);
    // Tiles and columns in turn.
    Q_INVOKABLE void expandcollapseTouched(QObject *sender) override;
    Q_INVOKABLE std::optional<GMGridData> getGMGridData(qint64 index) override;

private:
    QString rowText(const QVariant &row, const QString &column) const;
    void decompileRow(const QVariant &row);
};
