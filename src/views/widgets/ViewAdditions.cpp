/*
 * Two null-tolerant frame nudges for widgets, plus a wheel handler that turns a vertical wheel
 * turn into sideways scrolling.
 */
#include "views/widgets/ViewAdditions.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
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

bool ViewAdditions::scrollSideways(QAbstractScrollArea *area, QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // A mostly sideways turn is left to the default handler.
    if (qAbs(delta.y()) <= qAbs(delta.x()))
        return false;
    QScrollBar *bar = area->horizontalScrollBar();
    // One notch is 120 in angle delta: turning up one notch lowers the value by 120 × singleStep /
    // 40, three single steps.
    bar->setValue(bar->value() - delta.y() * bar->singleStep() / 40);
    event->accept();
    return true;
}
