#pragma once

#include <QBrush>
#include <QFont>
#include <Qt>

// How a form draws its cells: the alignment of buttons and of values, the
// table's background, the fonts of titles, entries and values, and the cell
// metrics the entry column is laid out with. Plain value; the form
// controller fills it from the theme on the main thread.
struct FormAppearance
{
    Qt::Alignment buttonAlignment = Qt::AlignCenter;
    // Qt::NoBrush leaves the platform's background.
    QBrush tableBackgroundColor;
    QFont labelFont;
    QFont entryFont;
    QFont valueFont;
    Qt::Alignment valueAlignment = Qt::AlignRight;
    // The border a cell keeps on its right (b of the entry column rule).
    double cellBorderWidth = 10;
    int cellHeight = 44;
};
