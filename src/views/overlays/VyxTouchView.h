#pragma once

#include <QWidget>

#include <functional>

// The clear layer under a popover's bubble or a popup's panel, as large as
// the application's root view: a press that lands on it, outside every
// child, is a touch outside; a press that a child passes on to it is a touch
// inside. It takes every press it gets, so nothing under the overlay reacts
// while the overlay shows.
//
// Owned by its popover or popup's view; main thread only.
class VyxTouchView : public QWidget
{
    Q_OBJECT
public:
    using Block = std::function<void()>;

    explicit VyxTouchView(QWidget *parent = nullptr);

    void setTouchedOutsideBlock(Block block) { m_outside = std::move(block); }
    void setTouchedInsideBlock(Block block) { m_inside = std::move(block); }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    Block m_outside;
    Block m_inside;
};
