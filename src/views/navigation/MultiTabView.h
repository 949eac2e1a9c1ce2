#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScrollArea>

class BaseViewController;
class MultiTabProtocol;
class QPushButton;
class TabPage;
class UIImageButton;
class ViewController;

// A one-line strip of tabs, 30 points high, over a screen's content area.
// Each tab is a page holding a view controller; the view of the selected
// page shows below the strip in the screen's view, the others stay alive
// off screen. The owning screen decides what the add button and the close
// buttons do, through MultiTabProtocol (a screen that does not implement it
// makes them do nothing). A tab is as wide as the strip shared among the
// tabs, but at least 100 points; more tabs than fit scroll sideways. The
// first tab of a sticky strip has no close button. The strip hides while
// it holds no page and follows its screen's size.
//
// Pages are numbered again on every change, so the page a close button
// names is always the page whose tab was touched. Selections that wait for
// the next turn of the event loop act on the page they were made for, and
// not at all once it has gone.
//
// A child of the screen's view, as is its add button; owns its pages. The
// screen is a weak link. Main thread only.
class MultiTabView : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int StripHeight = 30;
    static constexpr int MinimumTabWidth = 100;
    static constexpr int AddButtonWidth = 30;
    static constexpr int CloseButtonSide = 15;
    static constexpr int LabelTag = 100;
    static constexpr int CloseButtonTag = 200;
    static constexpr int AddButtonTag = 1;

    // At the top of the screen's view, with the add button and a sticky
    // first tab.
    explicit MultiTabView(BaseViewController *parent);
    MultiTabView(BaseViewController *parent, const QPoint &position, bool displayAddButton,
        bool stickyFirstTab);
    ~MultiTabView() override;

    BaseViewController *parentController() const;
    QPoint position() const { return m_position; }
    bool displaysAddButton() const { return m_displayAddButton; }
    bool hasStickyFirstTab() const { return m_stickyFirstTab; }
    QList<TabPage *> tabPages() const { return m_tabPages; }
    // The controller of the page shown now, or null.
    ViewController *currentPage() const;
    int currentIndex() const { return m_currentIndex; }
    // The page shown now, or null.
    TabPage *tabPage() const { return m_tabPage; }
    UIImageButton *addButton() const;
    // The tab of a page (label tag 100, close button tag 200), or null.
    QPushButton *tabCell(int index) const;
    int tabWidth() const;
    // Where a page's view goes: below the strip, to the screen's bottom.
    QRect pageFrame() const;

    // Appends a page (a null title gives "New") and selects it shortly
    // after. The page is answered so the owner can attach its payload.
    TabPage *addPage(ViewController *controller, const QString &title = QString());
    void selectTab(int index);
    void selectLastTab();
    void loadPage(int index);
    // Removes the page and selects a neighbour shortly after: the one shown
    // until now when another page goes, else the one before, else the
    // first. Only page of a sticky strip: nothing happens. The page and its
    // controller are deleted once the owner has heard of it through
    // tabClosed(), unless the owner took the controller back (gave it
    // another QObject parent) there.
    void deletePage(int index);
    // Writes the shown page's title into its tab.
    void refreshTitle();
    void showHideMe();
    void removeCurrentPage();
    void resetTabs();
    // Lays the strip, the add button and the pages out for the screen's
    // size; called whenever that size changes.
    void resetContentFrame();
    void reloadData();

    // The add button's action.
    Q_INVOKABLE void newTab();
    // A close button's action, with the page of the touched tab.
    void deleteTab(TabPage *page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A plain wheel scrolls the strip sideways.
    void wheelEvent(QWheelEvent *event) override;

private:
    QWidget *parentView() const;
    MultiTabProtocol *protocol() const;
    QRect stripFrame() const;
    QPushButton *makeCell();
    void fillCell(int index);
    void highlight(int index, bool selected);
    void selectLater(TabPage *page, double seconds);
    void renumber();

    QPointer<BaseViewController> m_parent;
    QPoint m_position;
    bool m_displayAddButton = true;
    bool m_stickyFirstTab = true;
    QList<TabPage *> m_tabPages;
    QPointer<TabPage> m_tabPage;
    int m_currentIndex = 0;
    QPointer<UIImageButton> m_addButton;
    QList<QPushButton *> m_cells;
};
