/*
 * Builds menu entries. Each constructor chains to the shorter one and adds one field; each
 * addchildWithText overload makes a shared child, attaches it and returns it, so callers can add
 * to its children.
 */
#include "screens/MenuItem.h"

MenuItem::MenuItem(const QString &text)
    : m_text(text)
{
}

MenuItem::MenuItem(const QString &text, const QString &image)
    : MenuItem(text)
{
    m_image = image;
}

MenuItem::MenuItem(const QString &text, const QString &image, Handler handler)
    : MenuItem(text, image)
{
    m_handler = std::move(handler);
}

void MenuItem::addChild(std::shared_ptr<MenuItem> item)
{
    // A null child is dropped, so the child list never holds null.
    if (item)
        m_childs.append(std::move(item));
}

std::shared_ptr<MenuItem> MenuItem::addchildWithText(const QString &text)
{
    auto child = std::make_shared<MenuItem>(text);
    addChild(child);
    return child;
}

std::shared_ptr<MenuItem> MenuItem::addchildWithText(const QString &text, const QString &image)
{
    auto child = std::make_shared<MenuItem>(text, image);
    addChild(child);
    return child;
}

std::shared_ptr<MenuItem> MenuItem::addchildWithText(
    const QString &text, const QString &image, Handler handler)
{
    auto child = std::make_shared<MenuItem>(text, image, std::move(handler));
    addChild(child);
    return child;
}
