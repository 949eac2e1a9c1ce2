#pragma once

class QAbstractScrollArea;
class QWheelEvent;
class QWidget;

// Two frame adjustments every view can take, used to make room for a bar:
// shift a view down, or make it taller (negative values shift up or make it
// shorter). Class methods; main thread only.
class ViewAdditions
{
public:
    ViewAdditions() = delete;

    // Adds the value to the frame's y origin.
    static void moveByHeight(QWidget *view, double height);
    // Adds the value to the frame's height.
    static void changeHeight(QWidget *view, double height);
    // A plain wheel turned over a band that scrolls only sideways moves it
    // sideways; answers whether the event was taken.
    static bool scrollSideways(QAbstractScrollArea *area, QWheelEvent *event);
};
