/*
 * Tags itself as a tile image, whichever constructor is used.
 */
#include "views/widgets/MetroImageView.h"

#include "core/ViewTag.h"

MetroImageView::MetroImageView(QWidget *parent)
    : MetroImageView(QRect(), parent)
{
}

MetroImageView::MetroImageView(const QRect &frame, QWidget *parent)
    : ImageView(frame, parent)
{
    ViewTag::setTag(this, ViewTag::TileImage);
}
