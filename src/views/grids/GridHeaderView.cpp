/*
 * Paints each section of a grid's header and passes section clicks on to the presenter's
 * tapOnHeader. The colours, border width and font are copied from the theme in the constructor, so
 * a later theme change does not reach a header already made. Each section is painted in layers:
 * the toolbar colour, then the header background, then the label, then the bottom border.
 */
#include "views/grids/GridHeaderView.h"

#include "core/Theme.h"
#include "views/grids/RowItemDelegate.h"
#include "views/grids/RowViewContoller.h"

#include <QPainter>

GridHeaderView::GridHeaderView(RowViewContoller *presenter, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_presenter(presenter)
{
    const Theme *theme = Theme::current();
    m_barColor = theme->toolbarColor();
    m_background = theme->RowLabelHeaderBackColor();
    m_foreground = theme->RowLabelHeaderForeColor();
    m_borderColor = theme->RowBorderColor();
    m_borderWidth = theme->RowBorderWidth();
    m_font = theme->RowLabelHeaderFont();
    setFont(m_font);
    setSectionsClickable(true);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    setStretchLastSection(false);
    setMinimumSectionSize(0);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The presenter is a QPointer, so once it is gone a click does nothing.
    connect(this, &QHeaderView::sectionClicked, this, [this](int section) {
        if (m_presenter)
            m_presenter->tapOnHeader(section);
    });
}

void GridHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QRectF frame(rect);
    // Saving and restoring keeps whatever drawText sets on the painter from reaching the next
    // section.
    painter->save();
    painter->fillRect(frame, m_barColor);
    // The background goes over the toolbar colour, so a translucent background tints it. A
    // transparent or invalid one is skipped.
    if (m_background.isValid() && m_background.alpha() > 0)
        painter->fillRect(frame, m_background);
    const QString text
        = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    RowItemDelegate::drawText(
        painter, frame, text, m_font, m_foreground, Qt::AlignLeft | Qt::AlignVCenter);
    // A zero border width draws no border.
    if (m_borderWidth > 0) {
        painter->fillRect(
            QRectF(frame.left(), frame.bottom() + 1 - m_borderWidth, frame.width(), m_borderWidth),
            m_borderColor);
    }
    painter->restore();
}
