#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

// One part of a painted row: what a tagged subview showed (tile image 4000,
// caption 3000, disclosure 2000, edit 2001, delete 2002, or an untagged
// label), as a frame in cell coordinates with its text or image. The item
// delegates paint parts in order and hit-test the tagged ones, so the grid
// screen and tests find a part by its tag. Value record.
struct RowPart
{
    int tag = 0;
    QRectF frame;
    QString text;
    QFont font;
    QColor foreground;
    QColor background; // invalid or transparent: not filled
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Shrinks the font down to `minimumFontSize` pixels to fit the width.
    bool autofit = false;
    qreal minimumFontSize = 10;
    QImage image;
    // Shown in place of `image` while the row shows the selection or its
    // flash, as an image view shows its highlighted image; none keeps
    // `image`.
    QImage highlightedImage;
    bool hidden = false;
};

// Everything a row shows: its background and its parts, back to front.
struct RowContent
{
    QColor background;
    QList<RowPart> parts;

    // The part of that tag, or nullptr.
    const RowPart *part(int tag) const
    {
        for (const RowPart &p : parts) {
            if (p.tag == tag)
                return &p;
        }
        return nullptr;
    }
};
