#pragma once

#include <QColor>
#include <QPushButton>

// A button painted as a rounded two-tone gradient of one base colour, with
// a title colour chosen for contrast. Uses fixed colours, not the theme.
// Owned by its parent widget; main thread only.
class GradientButton : public QPushButton
{
    Q_OBJECT
public:
    explicit GradientButton(QWidget *parent = nullptr);
    explicit GradientButton(const QRect &frame, QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // 0 light grey, 1 blue, 2 teal, 3 green, 4 orange, 5 red, 6 near black;
    // any other value blue.
    void setType(int type);

    QColor titleColor() const { return m_titleColor; }
    QColor titleShadowColor() const { return m_titleShadowColor; }
    // The gradient's top colour (the base colour lightened by 0.12).
    QColor gradientTopColor() const { return m_top; }

    // Red, green and blue each moved by `value`, clamped to 0..1; alpha kept.
    static QColor lightenColor(const QColor &color, float value);
    static QColor darkenColor(const QColor &color, float value);
    // Mean of red, green and blue above 0.8 (for a grey: the grey).
    static bool isLightColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setup();

    QColor m_color;
    QColor m_top;
    QColor m_titleColor;
    QColor m_titleShadowColor;
};
