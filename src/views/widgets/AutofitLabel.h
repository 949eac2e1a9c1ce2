#pragma once

#include <QLabel>

// A one-line label that, like the platform's labels, can shrink its font to
// fit its width down to a minimum size, and cuts the text at the end when it
// still does not fit. The base of the app's themed labels. Owned by its
// parent widget; main thread only.
class AutofitLabel : public QLabel
{
    Q_OBJECT
public:
    explicit AutofitLabel(QWidget *parent = nullptr);

    bool adjustsFontSizeToFitWidth() const { return m_adjusts; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    // In pixels, like the fonts of the theme.
    qreal minimumFontSize() const { return m_minimumFontSize; }
    void setMinimumFontSize(qreal size);

    void setTextColor(const QColor &color);
    QColor textColor() const;
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_background; }

    // What paintEvent draws at the current width: the fitted font and the
    // (possibly cut) text.
    QFont displayedFont() const;
    QString displayedText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_adjusts = false;
    qreal m_minimumFontSize = 0;
    QColor m_background = Qt::transparent;
};
