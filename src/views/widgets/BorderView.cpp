/*
 * An overlay that tracks its parent. The constructor sizes it to the parent and filters the
 * parent's events; a parent resize then resizes it, and a newly added child sends it back on top.
 * paintEvent fills an m_width strip along each side whose bit is set.
 */
#include "views/widgets/BorderView.h"

#include <QEvent>
#include <QPainter>

BorderView::BorderView(int sides, double width, const QColor &colour, QWidget *parent)
    : QWidget(parent)
    , m_sides(sides)
    , m_width(width)
    , m_colour(colour)
{
    setObjectName(QStringLiteral("border"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    // raise covers the siblings made before it; eventFilter handles those added later.
    raise();
}

void BorderView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double w = width();
    const double h = height();
    // Side bits combine; where two set sides meet, their strips overlap at the corner.
    if (m_sides & Top)
        painter.fillRect(QRectF(0, 0, w, m_width), m_colour);
    if (m_sides & Bottom)
        painter.fillRect(QRectF(0, h - m_width, w, m_width), m_colour);
    if (m_sides & Left)
        painter.fillRect(QRectF(0, 0, m_width, h), m_colour);
    if (m_sides & Right)
        painter.fillRect(QRectF(w - m_width, 0, m_width, h), m_colour);
}

bool BorderView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise();
    }
    // The event is passed on, so the parent still receives it.
    return QWidget::eventFilter(watched, event);
}
