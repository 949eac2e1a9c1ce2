#pragma once

#include "views/grids/GenericRowViewController.h"

// A row showing one filter condition: four caption and value lines (AndOr,
// column, operator, value). Owned by its grid screen; main thread only.
class FilterRowViewController : public GenericRowViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit FilterRowViewController(QObject *gridViewController = nullptr);

    RowContent createRow(quint64 index, const QSizeF &cellSize) override;
    std::optional<QSizeF> getRowSize() override;
    std::optional<QColor> rowbackColor(quint64 index) override;

    // A plain row label in the theme's row font and colours.
    static RowPart rowLabel(const QRectF &frame, const QString &text);
    // (W - 20, height) on a phone, two per row elsewhere.
    std::optional<QSizeF> rowSizeWithHeight(qreal height);
};
