#pragma once

#include <QListView>

// The list of a tile grid: wrapping rows of uniform tiles, inset by the
// presenter's spacing on the left and top (each item carries the gap on its
// own right and bottom, so tiles stand one spacing apart and one spacing from
// every edge). Its scroll bars lie over the tiles and take no width from
// them. Owned by the grid screen's widgets; main thread only.
class TileListView : public QListView
{
    Q_OBJECT
public:
    explicit TileListView(QWidget *parent = nullptr);

    void setInset(int inset);
    int inset() const { return m_inset; }

protected:
    // A press on a row's disclosure or tile button is the presenter's tap,
    // not a selection.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Return or Enter on the current row is a tap on its disclosure.
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_inset = 0;
};
