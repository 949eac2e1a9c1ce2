#pragma once

#include "views/widgets/AutofitLabel.h"

// A grid header's caption in the theme's header font and colours, with a
// border on the bottom side only (the theme's border colour and width).
// Owned by the header; main thread only.
class RowHeaderLabel : public AutofitLabel
{
    Q_OBJECT
public:
    // Sides of the border, as bits.
    enum Side { Top = 1, Left = 2, Right = 4, Bottom = 8 };

    explicit RowHeaderLabel(const QRect &frame = QRect(), QWidget *parent = nullptr);

    int borderSides() const { return m_sides; }
    QColor borderColor() const { return m_borderColor; }
    double borderWidth() const { return m_borderWidth; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_sides = Bottom;
    QColor m_borderColor;
    double m_borderWidth = 0;
};
