#pragma once

#include <QAccessibleWidget>
#include <QList>

// What assistive tools see of a navigation stack and of its pages: only what
// the user sees of it. Screens below the top one are left out, and while a
// popover or popup lies over the screen (an overlay, which takes every tap
// until it closes), the overlay alone is there.
//
// Made by Qt's accessibility layer through the factory that install() puts
// in place (the navigation stacks call it); Qt owns it and drops it with its
// widget. Main thread only.
class ShownScreensAccessible : public QAccessibleWidget
{
public:
    explicit ShownScreensAccessible(QWidget *widget);

    // Puts the factory in place, once per process.
    static void install();
    // The property that marks a child widget as an overlay over its
    // siblings: while it shows, they are hidden from assistive tools.
    static const char *const CoversSiblingsProperty;

    // The child widgets assistive tools see, in order.
    QList<QWidget *> shownChildren() const;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
};
