/*
 * Draws and lays out the bubble of an arrow popover. Each setter stores its value and then re-runs
 * the steps it affects: setupViews places the title and content, updateContentClip sets or clears
 * the content's rounded mask, updateShadow adds or removes the drop shadow, and update repaints.
 * paintEvent builds the outline from newContentPathWithBorderWidth, clips the title-band and body
 * fills to it, and, with a border, strokes the outline twice and frames the content view.
 * resizeEvent re-runs setupViews, so the content tracks the widget's size and arrow side.
 */
#include "views/overlays/VyxPopoverView.h"

#include "core/Theme.h"
#include "views/navigation/ViewController.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QRegion>

namespace {

// The arrow sticks out ArrowLength from the body's edge and is 2 * ArrowHalfBase wide at its base.
constexpr double ArrowLength = 20;
constexpr double ArrowHalfBase = 10;
// The outline path uses this inset whenever there is no border, whatever width the caller passes.
// OutlineWidth is the inset paintEvent passes for the fill clip and the outer stroke.
constexpr double NoBorderWidth = 10;
constexpr double OutlineWidth = 2;

// Falls back to dark grey when no theme is current. Used for the title band and for any tint
// outside 0 to 4.
QColor barColor()
{
    const Theme *theme = Theme::current();
    return theme ? theme->toolbarColor() : QColor(Qt::darkGray);
}

// Qt tries the listed families in order, so each later one serves only when the earlier ones are
// not installed.
QFont titleFont()
{
    QFont font;
    font.setFamilies({ QStringLiteral("Helvetica Neue"), QStringLiteral("Helvetica"),
        QStringLiteral("Arial"), QStringLiteral("DejaVu Sans") });
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

// Opaque grey from one 0 to 1 level. The outline uses 0.7 for its light tone and 0.4 for its dark
// tone.
QColor grey(double white)
{
    return QColor::fromRgbF(white, white, white);
}

} // namespace

// The widget paints only inside its own path, so it has no system background and no auto-fill. The
// title label is made once here and reused. updateShadow runs with the border on by default, so a
// new bubble starts with a shadow.
VyxPopoverView::VyxPopoverView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("popoverView"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("popoverTitle"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(titleFont());
    QPalette palette = m_titleLabel->palette();
    const Theme *theme = Theme::current();
    palette.setColor(QPalette::WindowText, theme ? theme->buttonTitleColor() : QColor(Qt::white));
    m_titleLabel->setPalette(palette);
    updateShadow();
}

VyxPopoverView::~VyxPopoverView() = default;

QColor VyxPopoverView::bodyColor(int tint)
{
    // Tints 0 to 4 map to fixed colours. Any other value, negative ones included, falls back to
    // the bar colour.
    switch (tint) {
    case 0:
        return QColor::fromRgbF(1, 1, 1);
    case 1:
        return QColor::fromRgbF(0.1, 0.1, 0.1);
    case 2:
        return QColor::fromRgbF(0.6, 0.6, 0.6);
    case 3:
        return QColor::fromRgbF(0.18, 0.3, 0.03);
    case 4:
        return QColor::fromRgbF(0.36, 0, 0.09);
    default:
        return barColor();
    }
}

ViewController *VyxPopoverView::parentController() const
{
    return m_parentController;
}

void VyxPopoverView::setParentController(ViewController *controller)
{
    m_parentController = controller;
}

void VyxPopoverView::setArrowDirection(int direction)
{
    m_arrowDirection = direction;
    // The offsets of the label and the content depend on the arrow side, so a new direction needs
    // a new layout.
    setupViews();
    update();
}

void VyxPopoverView::addContentView(QWidget *content)
{
    // The replaced content view is only unparented, not deleted, because its controller owns it.
    if (m_contentView && m_contentView != content)
        m_contentView->setParent(nullptr);
    m_contentView = content;
    if (content) {
        content->setParent(this);
        content->show();
        // Content added later would cover the label as the newer child, so the label is raised
        // again.
        m_titleLabel->raise();
    }
    setupViews();
}

void VyxPopoverView::setBorder(bool border)
{
    m_border = border;
    // Without a border the content is the bubble: clipped to the rounded
    // corners, and no frame drawn around it.
    m_draw3dBorder = border;
    updateContentClip();
    updateShadow();
    update();
}

void VyxPopoverView::setTint(int tint)
{
    m_tint = tint;
    update();
}

void VyxPopoverView::setTitle(const QString &title)
{
    m_title = title;
    setupViews();
    update();
}

void VyxPopoverView::setRadius(double radius)
{
    // The radius shapes both the content mask and the painted outline, so both are refreshed.
    m_radius = radius;
    updateContentClip();
    update();
}

void VyxPopoverView::setRelativeOrigin(const QPointF &origin)
{
    // Only a repaint is needed: the origin moves the arrow within the path but moves no child.
    m_relativeOrigin = origin;
    update();
}

void VyxPopoverView::setShadowsHidden(bool hidden)
{
    m_shadowsHidden = hidden;
    updateShadow();
}

void VyxPopoverView::updateShadow()
{
    // A bubble that clips to its bounds cannot cast its shadow outside them.
    if (!m_border || m_shadowsHidden) {
        setGraphicsEffect(nullptr);
        return;
    }
    // An existing drop shadow is kept rather than replaced on every call. setGraphicsEffect
    // deletes whatever effect it replaces.
    if (qobject_cast<QGraphicsDropShadowEffect *>(graphicsEffect()))
        return;
    auto *shadow = new QGraphicsDropShadowEffect(this);
    QColor colour(Qt::black);
    colour.setAlphaF(0.7);
    shadow->setColor(colour);
    shadow->setBlurRadius(5);
    shadow->setOffset(-3, 3);
    setGraphicsEffect(shadow);
}

void VyxPopoverView::setupViews()
{
    // Per arrow: the title label's top, and the content's frame with and
    // without a title, as (x, y, width less, height less).
    struct Layout
    {
        int arrow;
        double labelY;
        QRectF titled;
        QRectF untitled;
    };
    // Example: a 300x400 bubble with ArrowUp and a title puts the label at (10, 30, 280, 20) and
    // the content at (10, 60, 280, 330). Each untitled frame starts 30 pixels higher and is 30
    // taller, taking back the label's strip.
    static const Layout layouts[] = {
        { ArrowUp, 30, { 10, 60, 20, 70 }, { 10, 30, 20, 40 } },
        { ArrowDown, 10, { 10, 40, 20, 70 }, { 10, 10, 20, 40 } },
        { ArrowLeft, 10, { 30, 40, 40, 50 }, { 30, 10, 40, 20 } },
        { ArrowRight, 10, { 10, 40, 40, 50 }, { 10, 10, 40, 20 } },
        { ArrowNone, 10, { 10, 40, 20, 50 }, { 10, 10, 20, 20 } },
    };
    const double w = width();
    const double h = height();
    for (const Layout &layout : layouts) {
        // A direction with no row here, such as ArrowAny or a mix of bits, matches nothing, so the
        // label and the content keep their last geometry.
        if (layout.arrow != m_arrowDirection)
            continue;
        m_titleLabel->setGeometry(QRectF(10, layout.labelY, w - 20, 20).toRect());
        const QRectF &frame = m_title.isEmpty() ? layout.untitled : layout.titled;
        if (m_contentView) {
            m_contentView->setGeometry(
                QRectF(frame.x(), frame.y(), w - frame.width(), h - frame.height()).toRect());
        }
    }
    m_titleLabel->setText(m_title);
    m_titleLabel->setAccessibleName(m_title);
    // The label lies over the content's top: without a title it would take
    // the taps meant for the content there (the first entry of a menu).
    m_titleLabel->setVisible(!m_title.isEmpty());
    // The mask is built from the content's current rect, so it has to follow every geometry
    // change.
    updateContentClip();
}

void VyxPopoverView::updateContentClip()
{
    if (!m_contentView)
        return;
    if (m_border) {
        m_contentView->clearMask();
        return;
    }
    // Without a border, the mask is the content rect with rounded corners, flattened to a polygon.
    // With radius 10, the pixels outside each corner's 10-pixel quarter circle are hidden.
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(m_contentView->rect()), m_radius, m_radius);
    m_contentView->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

QPainterPath VyxPopoverView::newContentPathWithBorderWidth(double width, int arrow) const
{
    // Example: a 300x400 widget with b = 2 and ArrowUp gives left 2, top 22, right 298, bottom
    // 398. The extra ArrowLength is taken only on the arrow's side.
    const double b = m_border ? width : NoBorderWidth;
    const double r = m_radius;
    const double w = this->width();
    const double h = height();
    const double left = b + (arrow == ArrowLeft ? ArrowLength : 0);
    const double top = b + (arrow == ArrowUp ? ArrowLength : 0);
    const double right
        = left + w - 2 * b - ((arrow == ArrowLeft || arrow == ArrowRight) ? ArrowLength : 0);
    const double bottom
        = top + h - 2 * b - ((arrow == ArrowUp || arrow == ArrowDown) ? ArrowLength : 0);

    // The arrow base follows the anchor less half the base. It stays at least b + 10 from the near
    // edge and is pulled back when it would pass the far edge. With origin x 5 and b 2, ax =
    // max(-5, 12) = 12.
    double ax = qMax(m_relativeOrigin.x() - ArrowHalfBase, b + 10);
    if (ax + 2 * ArrowHalfBase + 2 * b > w)
        ax = w - 2 * ArrowHalfBase - 2 * b;
    double ay = qMax(m_relativeOrigin.y() - ArrowHalfBase, b + 10);
    if (ay + 2 * ArrowHalfBase + 2 * b > h)
        ay = h - 2 * ArrowHalfBase - 2 * b;

    QPainterPath path;
    // The path runs clockwise from the end of the top-left corner. Each negative-sweep arcTo
    // continues from where the preceding line ends.
    path.moveTo(left + r, top);
    if (arrow == ArrowUp) {
        path.lineTo(ax, top);
        // The tip reaches y = b, so the up arrow spans the whole gap between the widget's inset
        // edge and the body's top.
        path.lineTo(ax + ArrowHalfBase, b);
        path.lineTo(ax + 2 * ArrowHalfBase, top);
    }
    path.lineTo(right - r, top);
    path.arcTo(QRectF(right - 2 * r, top, 2 * r, 2 * r), 90, -90);
    if (arrow == ArrowRight) {
        path.lineTo(right, ay);
        path.lineTo(right + ArrowLength + b, ay + ArrowHalfBase);
        path.lineTo(right, ay + 2 * ArrowHalfBase);
    }
    path.lineTo(right, bottom - r);
    path.arcTo(QRectF(right - 2 * r, bottom - 2 * r, 2 * r, 2 * r), 0, -90);
    if (arrow == ArrowDown) {
        path.lineTo(ax + 2 * ArrowHalfBase, bottom);
        path.lineTo(ax + ArrowHalfBase, bottom + ArrowLength);
        path.lineTo(ax, bottom);
    }
    path.lineTo(left + r, bottom);
    path.arcTo(QRectF(left, bottom - 2 * r, 2 * r, 2 * r), 270, -90);
    if (arrow == ArrowLeft) {
        path.lineTo(left, ay + 2 * ArrowHalfBase);
        path.lineTo(left - ArrowLength - b, ay + ArrowHalfBase);
        path.lineTo(left, ay);
    }
    path.lineTo(left, top + r);
    path.arcTo(QRectF(left, top, 2 * r, 2 * r), 180, -90);
    path.closeSubpath();
    return path;
}

void VyxPopoverView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    // The title band is 40 pixels for ArrowNone and ArrowUp and 20 otherwise. It is filled from
    // the widget's top and clipped to the outline.
    const double band = (m_arrowDirection == ArrowNone || m_arrowDirection == ArrowUp) ? 40 : 20;

    painter.save();
    painter.setClipPath(newContentPathWithBorderWidth(OutlineWidth, m_arrowDirection));
    painter.fillRect(QRectF(0, 0, w, band), barColor());
    // Only a bordered bubble gets a body fill. A borderless bubble's body is its content.
    if (m_border)
        painter.fillRect(QRectF(0, band, w, h - band), bodyColor(m_tint));
    // Restoring drops the clip, so the strokes below are not cut at the path's edge.
    painter.restore();

    if (m_border) {
        QPen pen(grey(0.7), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPath(newContentPathWithBorderWidth(OutlineWidth, m_arrowDirection));
        pen.setColor(grey(0.4));
        painter.setPen(pen);
        // The darker stroke sits at inset 1, just outside the lighter one at OutlineWidth, which
        // gives the two-tone edge.
        painter.drawPath(newContentPathWithBorderWidth(1, m_arrowDirection));
    }
    // m_draw3dBorder follows setBorder, so this frame shows only with a border. Antialiasing is
    // off so the one-pixel rectangles land on whole pixels, the dark one a pixel larger all round.
    if (m_draw3dBorder && m_contentView) {
        const QRectF frame = m_contentView->geometry();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(grey(0.7));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
        painter.setPen(grey(0.4));
        painter.drawRect(frame.adjusted(-1, -1, 1, 1));
    }
}

void VyxPopoverView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layout is recomputed from the new width and height.
    setupViews();
}
