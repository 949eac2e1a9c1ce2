/*
 * Reads and writes an int tag kept as a dynamic property of a QObject, and searches a widget tree
 * for it; both searches test the root first, then each descendant in the order findChildren lists
 * them.
 */
#include "core/ViewTag.h"

#include <QVariant>
#include <QWidget>

int ViewTag::tag(const QObject *object)
{
    // A null object, or one without the property, reads as 0, so a search for 0 also matches
    // untagged widgets.
    return object ? object->property(PropertyName).toInt() : 0;
}

void ViewTag::setTag(QObject *object, int tag)
{
    if (object)
        object->setProperty(PropertyName, tag);
}

QWidget *ViewTag::viewWithTag(QWidget *root, int tag)
{
    if (!root)
        return nullptr;
    if (ViewTag::tag(root) == tag)
        return root;
    // findChildren searches recursively, so grandchildren are tested too.
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (ViewTag::tag(child) == tag)
            return child;
    }
    return nullptr;
}

QList<QWidget *> ViewTag::viewsWithTag(QWidget *root, int tag)
{
    QList<QWidget *> found;
    if (!root)
        return found;
    if (ViewTag::tag(root) == tag)
        found.append(root);
    // Collects every match, root included, instead of stopping at the first.
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (ViewTag::tag(child) == tag)
            found.append(child);
    }
    return found;
}
