/*
 * Supplies the rows of one browsing level and reacts to its buttons. reflectorParameters() builds
 * the level's query arguments from the view controller's assembly id and the Id cell of the parent
 * node's row. tapOnDisclosure() either pushes a new ReflectorViewController for a row whose
 * ChildCount is positive, or hands the row's Id to the delegate. Cells are read through
 * cellText(), which yields an empty text for a row that is not a ResponseRow and for a missing or
 * null value.
 */
#include "modules/visualstudio/ReflectorDataController.h"

#include "bridge/ResponseRow.h"
#include "modules/visualstudio/ReflectorProtocol.h"
#include "modules/visualstudio/ReflectorViewController.h"
#include "modules/visualstudio/VisualStudioBridgeScreenData.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "modules/visualstudio/VisualStudioScreenIdentifiers.h"
#include "screens/GridScreen.h"
#include "screens/Parent.h"
#include "views/grids/ListSelectColumnsRowViewController.h"
#include "views/grids/ListSelectRowViewController.h"

namespace {

const QString IdColumn = QStringLiteral("Id");

QString cellText(const QVariant &row, const ResponseTable &table, const QString &column)
{
    // A row of any other type yields an empty text instead of a failed conversion.
    if (row.metaType() != QMetaType::fromType<ResponseRow>())
        return QString();
    const QVariant value = row.value<ResponseRow>().GetColumnValue(column, table.Columns());
    // Invalid and null cells both become an empty text, so callers see one absent value.
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

} // namespace

ReflectorDataController::ReflectorDataController(QObject *parent)
    : TableDataController(parent)
{
}

ReflectorViewController *ReflectorDataController::reflectorViewController() const
{
    return qobject_cast<ReflectorViewController *>(viewController());
}

QString ReflectorDataController::rowText(const QVariant &row, const QString &column) const
{
    return hasTable() ? cellText(row, table(), column) : QString();
}

QVariantList ReflectorDataController::reflectorParameters()
{
    ReflectorViewController *level = reflectorViewController();
    const QString assembly = level ? level->assemblyId() : QString();
    Parent *node = level ? level->parentNode() : nullptr;
    QString parentId;
    if (node) {
        const BaseDataController *above = node->dataController();
        // At the top level there is no node, or its controller has no table, so parentId stays
        // empty.
        if (above && above->hasTable())
            parentId = cellText(node->data(), above->table(), IdColumn);
    }
    return { assembly, parentId };
}

void ReflectorDataController::tapOnDisclosure(qint64 index)
{
    GridScreen *owner = grid();
    ReflectorViewController *level = reflectorViewController();
    // After the negative test, index is compared with count() as unsigned.
    if (!owner || !level || index < 0 || quint64(index) >= count())
        return;
    const QVariant row = getRowData(index);
    bool isNumber = false;
    const qint64 children
        = rowText(row, QStringLiteral("ChildCount")).trimmed().toLongLong(&isNumber);
    // A ChildCount that is empty, not a number, zero or negative marks a leaf: " 3 " parses to 3
    // after trimming and opens a level, while "" goes to the delegate.
    if (!isNumber || children <= 0) {
        decompileRow(row);
        return;
    }
    owner->setSelectedRow(index);
    std::unique_ptr<Parent> node = owner->createParent();
    // The new level reuses this level's file info, assembly id and delegate; only its parent node
    // differs.
    auto *deeper
        = new ReflectorViewController(level->fileInfo(), level->assemblyId(), level->delegate());
    // node.get() is taken before std::move empties node in the next step.
    deeper->setScreen(
        VisualStudioScreenFactory::GetScreen(SCREEN_VISUALSTUDIO_REFLECTOR_ID, node.get()));
    deeper->setParentNode(std::move(node));
    deeper->setCallingViewController(level);
    // A refused push leaves the new controller unowned, so it is deleted here.
    if (!owner->pushScreen(deeper))
        delete deeper;
}

void ReflectorDataController::decompileRow(const QVariant &row)
{
    ReflectorViewController *level = reflectorViewController();
    ReflectorProtocol *delegate = level ? level->delegate() : nullptr;
    if (delegate)
        delegate->decompile(rowText(row, IdColumn), level->assemblyId());
}

void ReflectorDataController::scriptTouched(QObject *)
{
    // Acts on the selected row only; without one the button does nothing.
    if (!isRowSelected())
        return;
    decompileRow(getRowData(grid()->selectedRow()));
}

void ReflectorDataController::expandcollapseTouched(QObject *)
{
    GridScreen *owner = grid();
    if (!owner)
        return;
    const QObject *presenter = owner->rowViewContoller();
    // The columns presenter is chosen only when the current presenter is exactly
    // ListSelectRowViewController, since a subclass does not match. Any other presenter, or none,
    // gives ListSelectRowViewController.
    const bool tiles
        = presenter && presenter->metaObject() == &ListSelectRowViewController::staticMetaObject;
    owner->changeRowViewController(tiles ? &ListSelectColumnsRowViewController::staticMetaObject
                                         : &ListSelectRowViewController::staticMetaObject);
}

std::optional<GMGridData> ReflectorDataController::getGMGridData(qint64 index)
{
    std::optional<GMGridData> cell = TableDataController::getGMGridData(index);
    // Only a cell the base produced gets an image: the row's QDGUDP_IMAGE text, which is empty
    // when that column is absent.
    if (cell)
        cell->setImage(rowText(getRowData(index), QStringLiteral("QDGUDP_IMAGE")));
    return cell;
}
