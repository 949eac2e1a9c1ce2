#include "views/overlays/VyxTouchView.h"

#include "utilities/ExceptionGuard.h"

#include <QMouseEvent>

VyxTouchView::VyxTouchView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("touchView"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void VyxTouchView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Copied: the block may close the overlay and with it this view's owner.
    const Block block = childAt(event->position().toPoint()) ? m_inside : m_outside;
    if (block)
        guarded([&] { block(); });
}
