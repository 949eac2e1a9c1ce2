#pragma once

#include <QAccessible>
#include <QPointer>

class QAbstractItemView;
class RowViewContoller;

// One tile of a grid as assistive tools see it: named by its caption, with
// the selection and keyboard focus of the tile, and two actions: Press, what
// a tap on the tile does (the grid selects it), and Open, what a tap on its
// disclosure does (the next screen, a login), where it shows one.
//
// Made and owned by the grid's GridAccessible, which registers it with
// QAccessible; it only reads the view, which it does not own. Main thread
// only.
class GridRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    GridRowAccessible(QAbstractItemView *view, int row);

    // The name of the disclosure's action.
    static QString openAction();

    QAbstractItemView *view() const;
    int row() const { return m_row; }

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;
    QString localizedActionName(const QString &actionName) const override;
    QString localizedActionDescription(const QString &actionName) const override;

private:
    RowViewContoller *presenter() const;

    QPointer<QAbstractItemView> m_view;
    int m_row;
};
