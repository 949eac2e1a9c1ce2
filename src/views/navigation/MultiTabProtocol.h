#pragma once

class TabPage;

// What a tab strip asks of the screen that owns it; every member is
// optional (the base versions do nothing, so a screen that keeps them
// ignores the add button and the close buttons). Main thread only.
class MultiTabProtocol
{
public:
    virtual ~MultiTabProtocol() = default;

    // The add button was pressed.
    virtual void newTab() { }
    // A tab's close button was pressed; the page is the one whose tab was
    // touched. The strip does not close it by itself.
    virtual void deleteTab(TabPage *page) { static_cast<void>(page); }
    // The page has just been shown.
    virtual void tabSelected(TabPage *page) { static_cast<void>(page); }
    // The page is about to leave the strip.
    virtual void tabClosed(TabPage *page) { static_cast<void>(page); }
};
