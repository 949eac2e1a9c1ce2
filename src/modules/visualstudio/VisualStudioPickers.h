#pragma once

#include "screens/ListSelectScreen.h"

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>

class BaseViewController;
class ListSelectViewController;
class NavigationViewController;
class ViewController;

// The list pickers of the Visual Studio workspace's tools. On a tablet a
// picker opens in a simple popup at the centre, with a border, inside a new
// navigation stack (`selectorController`); a list that follows a choice is
// pushed onto that stack, so Back returns to the choice. On a phone every
// picker is pushed onto the workspace's own navigation stack. The picker
// shown last as a popup is `selector`.
//
// Owned by the tool that made it; the workspace and the pickers are weak
// links (the stacks own the pickers). Main thread only.
class VisualStudioPickers : public QObject
{
    Q_OBJECT
public:
    explicit VisualStudioPickers(BaseViewController *workspace, QObject *parent = nullptr);

    // A picker of fixed captions on the generic list screen.
    ListSelectViewController *fixedPicker(const QStringList &rows, const QString &title,
        const QString &image, const ListSelectScreen::ListSelectHandler &handler) const;
    // A picker on a Visual Studio list screen, loaded from the bridge with
    // the parameters given (for a screen that reads them).
    ListSelectViewController *listPicker(const QString &screenId, const QString &title,
        const QString &image, const QVariantList &parameters,
        const ListSelectScreen::ListSelectHandler &handler) const;

    // Opens the picker: a popup of that size on a tablet, pushed on a phone.
    void showPopup(ListSelectViewController *picker, const QSizeF &contentSize);
    // Pushes the picker over the one on show.
    void pushFollowUp(ListSelectViewController *picker);
    // Closes the popup (tablet), or goes back to the workspace (phone).
    void dismissPopup();
    // The same for any screen: its popups closed, or its stack back to it.
    static void dismissOver(BaseViewController *screen);

    BaseViewController *workspace() const { return m_workspace; }
    ListSelectViewController *selector() const;
    NavigationViewController *selectorController() const;
    // The picker on show, or null.
    ListSelectViewController *visibleList() const;

    // The text of a column of a bridge row, read through the columns of the
    // picker's table; empty when the row or the column is missing.
    static QString columnText(
        const ListSelectViewController *picker, const QVariant &row, const QString &column);
    static QVariant columnValue(
        const ListSelectViewController *picker, const QVariant &row, const QString &column);

private:
    QPointer<BaseViewController> m_workspace;
    QPointer<ListSelectViewController> m_selector;
    QPointer<NavigationViewController> m_selectorController;
};
