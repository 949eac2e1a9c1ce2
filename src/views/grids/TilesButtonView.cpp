#include "views/grids/TilesButtonView.h"

#include "core/ViewTag.h"

TilesButtonView::TilesButtonView(QWidget *parent)
    : TilesButtonView(QRect(), parent)
{
}

TilesButtonView::TilesButtonView(const QRect &frame, QWidget *parent)
    : ImageView(frame, parent)
{
    // The creator tags it 2001 (edit) or 2002 (delete).
}
