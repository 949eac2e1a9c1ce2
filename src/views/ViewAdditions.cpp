/*
 * Shifts a widget down, or changes its height, by a fractional amount rounded to whole pixels.
 * Height is clamped at zero, and null widgets are ignored.
 */
#include "views/ViewAdditions.h"

#include <QWidget>

void ViewAdditions::moveByHeight(QWidget *view, double height)
{
    if (view)
        view->move(view->x(), view->y() + qRound(height));
}

void ViewAdditions::changeHeight(QWidget *view, double height)
{
    if (view)
        view->resize(view->width(), qMax(0, view->height() + qRound(height)));
}
