#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>

class QAbstractItemModel;
class QAbstractItemView;
class RowViewContoller;

// What assistive tools see of a tile grid: a list whose items are the tiles
// (GridRowAccessible), each with the actions a tap gives, among them the
// disclosure's, which Qt's own item-view interfaces cannot carry.
//
// Made by Qt's accessibility layer through the factory that install() puts
// in place (the tile lists call it); Qt owns it and drops it with its view.
// It owns the tile interfaces it hands out, registered with QAccessible, one
// per row index: they outlive reloads, and those past the last row go.
// Main thread only.
class GridAccessible : public QAccessibleWidget
{
public:
    explicit GridAccessible(QAbstractItemView *view);
    ~GridAccessible() override;

    // Puts the factory in place, once per process.
    static void install();

    QAbstractItemView *view() const;
    // The presenter that draws the view's rows; null when there is none.
    static RowViewContoller *presenterOf(const QAbstractItemView *view);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

private:
    void watchModel() const;
    // Drops the tiles from that index on.
    void dropRows(int from) const;

    mutable QHash<int, QAccessible::Id> m_rows;
    mutable QPointer<QAbstractItemModel> m_model;
    mutable QList<QMetaObject::Connection> m_connections;
};
