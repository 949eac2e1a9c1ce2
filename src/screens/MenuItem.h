#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class MenuItem;

using MenuItems = QList<std::shared_ptr<MenuItem>>;

// One entry of a menu tree: a text (null for an image-only entry), an image
// name (null for a text-only entry), the sub-menu and what choosing it does.
// Data controllers build menus too, so the entry lives beside them; the view
// layer shows it (vertical menus, the menu bar).
//
// Shared: a bar's entry and the drop-down showing its children hold the same
// items. `view` is the widget that last showed the entry, a weak link that
// reads null once that widget is gone. Main thread only.
class MenuItem
{
public:
    using Handler = std::function<void(MenuItem *item)>;

    MenuItem() = default;
    explicit MenuItem(const QString &text);
    MenuItem(const QString &text, const QString &image);
    MenuItem(const QString &text, const QString &image, Handler handler);

    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    QString image() const { return m_image; }
    void setImage(const QString &image) { m_image = image; }
    const MenuItems &childs() const { return m_childs; }
    Handler menuItemHandler() const { return m_handler; }
    void setMenuItemHandler(Handler handler) { m_handler = std::move(handler); }
    QWidget *view() const { return m_view; }
    void setView(QWidget *view) { m_view = view; }

    void addChild(std::shared_ptr<MenuItem> item);
    std::shared_ptr<MenuItem> addchildWithText(const QString &text);
    std::shared_ptr<MenuItem> addchildWithText(const QString &text, const QString &image);
    std::shared_ptr<MenuItem> addchildWithText(
        const QString &text, const QString &image, Handler handler);

private:
    QString m_text;
    QString m_image;
    MenuItems m_childs;
    Handler m_handler;
    QPointer<QWidget> m_view;
};
