/*
 * Draws a checkable button by hand as a rounded track with a white round knob and a dotted focus
 * outline. The knob sits at the right end while checked and at the left end otherwise. It keeps no
 * state beyond the checked, enabled and focus state of QAbstractButton.
 */
#include "views/forms/FormSwitch.h"

#include <QPainter>
#include <QPainterPath>

FormSwitch::FormSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize FormSwitch::sizeHint() const
{
    return { 51, 31 };
}

void FormSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Half the height as the corner radius gives semicircular ends; at the 51 × 31 size hint the
    // track is 49 × 29, with radius 14.5.
    const double radius = track.height() / 2;
    QColor fill = isChecked() ? palette().color(QPalette::Highlight) : QColor(0xe5, 0xe5, 0xea);
    // A disabled switch keeps its colour at half opacity.
    if (!isEnabled())
        fill.setAlphaF(0.5f);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    // The knob is inset 2 from the track on each side. Example: on a 49 × 29 track from x = 1, the
    // knob is 25 wide and sits at x = 3 when off, or at 50 − 2 − 25 = 23 when on.
    const double knob = track.height() - 4;
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setPen(QPen(QColor(0, 0, 0, 60), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
}
