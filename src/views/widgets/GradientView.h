#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// A horizontal gradient through its colours, spread evenly from the left
// edge to the right, each colour opaque. The colour picker's brightness bar.
//
// Owned by its parent widget; main thread only.
class GradientView : public QWidget
{
    Q_OBJECT
public:
    explicit GradientView(QWidget *parent = nullptr);

    QList<QColor> colors() const { return m_colors; }
    // Nothing for the colours already held or fewer than two.
    void setColors(const QList<QColor> &colors);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QColor> m_colors;
};
