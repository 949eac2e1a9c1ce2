#pragma once

#include <QList>

class QObject;
class QWidget;

// Views find their parts by a numeric tag, kept in the widget's dynamic
// property "tag" (an int; 0 means untagged). The fixed tags: 2000 disclosure
// image, 2001 edit button, 2002 delete button, 3000 tile caption, 4000 tile
// image, 5000 check-mark label, 10000 disclosure header, 10001 image column,
// a column's Order + 100 for its label; toolbar buttons carry their button
// code. Class methods only; main thread (they touch widgets).
class ViewTag
{
public:
    ViewTag() = delete;

    static constexpr const char *PropertyName = "tag";
    enum Tag : int {
        Disclosure = 2000,
        EditButton = 2001,
        DeleteButton = 2002,
        TileCaption = 3000,
        TileImage = 4000,
        CheckMark = 5000,
        DisclosureHeader = 10000,
        ImageColumn = 10001,
        ColumnLabelOffset = 100,
    };

    static int tag(const QObject *object);
    static void setTag(QObject *object, int tag);
    // `root` itself when it has the tag, else its first descendant with it.
    static QWidget *viewWithTag(QWidget *root, int tag);
    static QList<QWidget *> viewsWithTag(QWidget *root, int tag);
};
