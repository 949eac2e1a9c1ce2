#pragma once

#include "views/navigation/ViewController.h"

#include <QPointer>

#include "core/Theme.h"

// The root of every screen: follows the orientation of the main window
// (portrait or landscape by its aspect ratio) and takes its look from the
// current theme, including the status-bar rule. The orientation is watched
// only while the screen is on show.
//
// Owned like any view controller; main thread only.
class OrietnationViewController : public ViewController
{
    Q_OBJECT
public:
    explicit OrietnationViewController(QObject *parent = nullptr);
    ~OrietnationViewController() override;

    // 1 and 2 portrait, 3 and 4 landscape: the orientation last taken over.
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation) { m_orientation = orientation; }
    // The theme in force; the application delegate owns it.
    Theme *currentStyle() const { return m_currentStyle; }

    // Takes the current orientation over; screens extend it to lay out again.
    virtual void orientationChanged();

    // The current theme styles the bars of the navigation controller this
    // screen sits in (navigation bar, toolbar, search bar) and its view's
    // tint; nothing for a screen outside a navigation controller. Runs when
    // the view loads and again whenever the theme is reloaded.
    void applyStyle();

    // Light status-bar content unless the theme's bar colour is light.
    bool prefersLightStatusBarContent() const;

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void viewDidLoad() override;
    void setCurrentStyle(Theme *style) { m_currentStyle = style; }
    // The search bar the theme styles with the bars; the grid screens have
    // one.
    virtual QWidget *styledSearchBar() const { return nullptr; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkOrientation();

    int m_orientation = 0;
    QPointer<Theme> m_currentStyle;
    bool m_watching = false;
};
