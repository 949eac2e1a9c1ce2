/*
 * Builds an image view tagged as a disclosure, so a row can find it by its tag.
 */
#include "views/grids/DisclosureView.h"

#include "core/ViewTag.h"

DisclosureView::DisclosureView(QWidget *parent)
    : DisclosureView(QRect(), parent)
{
}

DisclosureView::DisclosureView(const QRect &frame, QWidget *parent)
    : ImageView(frame, parent)
{
    ViewTag::setTag(this, ViewTag::Disclosure);
}
