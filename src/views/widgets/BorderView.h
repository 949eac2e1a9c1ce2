#pragma once

#include <QColor>
#include <QWidget>

// A clear view that strokes chosen sides of its bounds in one colour, laid
// over its siblings without taking their touches: the border of a panel
// drawn on top of the panel's content.
//
// Owned by its parent widget, whose size it follows; main thread only.
class BorderView : public QWidget
{
    Q_OBJECT
public:
    enum Side : int { Top = 1, Left = 2, Right = 4, Bottom = 8, All = 15 };

    BorderView(int sides, double width, const QColor &colour, QWidget *parent);

    int sides() const { return m_sides; }
    double borderWidth() const { return m_width; }
    QColor borderColor() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_sides;
    double m_width;
    QColor m_colour;
};
