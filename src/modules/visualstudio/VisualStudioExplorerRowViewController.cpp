/*
 * Builds the explorer's rows with the generic row controller, with one change for nodes whose Type
 * column reads "Reference": they report no disclosure, and their disclosure part is shrunk and
 * hidden. The Type is read through the explorer data controller, so under any other data
 * controller no row counts as a reference.
 */
#include "modules/visualstudio/VisualStudioExplorerRowViewController.h"

#include "core/ViewTag.h"
#include "modules/visualstudio/VisualStudioExplorerDataController.h"

VisualStudioExplorerRowViewController::VisualStudioExplorerRowViewController(
    QObject *gridViewController)
    : GenericRowViewController(gridViewController)
{
}

bool VisualStudioExplorerRowViewController::isReference(quint64 row) const
{
    const auto *controller
        = qobject_cast<const VisualStudioExplorerDataController *>(dataController());
    return controller
        && controller->valueOf(controller->getRowData(qint64(row)), QStringLiteral("Type"))
               .toString()
        == QLatin1String("Reference");
}

bool VisualStudioExplorerRowViewController::hasDisclosure(quint64 row) const
{
    return GenericRowViewController::hasDisclosure(row) && !isReference(row);
}

RowContent VisualStudioExplorerRowViewController::createRow(quint64 index, const QSizeF &cellSize)
{
    RowContent content = GenericRowViewController::createRow(index, cellSize);
    if (isReference(index)) {
        for (RowPart &part : content.parts) {
            if (part.tag == ViewTag::Disclosure) {
                // The frame keeps its origin and only loses its size, so the parts around it keep
                // their places.
                part.frame = QRectF(part.frame.topLeft(), QSizeF(0, 0));
                part.hidden = true;
            }
        }
    }
    return content;
}
