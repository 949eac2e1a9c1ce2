#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QImage>

#include <memory>

class MenuItem;

// The cell of one menu entry, in a vertical menu or the menu bar: on the
// menu's colour, the entry's image tinted with the title colour, centred in
// a 30 x 30 square at the cell's origin, and its text beside it (from x 30
// with an image, from x 0 without). A button, so a click, the space key and
// assistive tools all choose it; its accessible name is the entry's text
// (the image name for an image-only entry).
//
// Owned by its menu's widget; holds its entry while it shows it. Main thread
// only.
class MenuItemCell : public QAbstractButton
{
    Q_OBJECT
public:
    // The square the image shows in, and the text's offset with an image.
    static constexpr double ImageSide = 30;

    struct Style
    {
        QFont font;
        QColor textColor;
        QColor background;
        Qt::Alignment alignment = Qt::AlignLeft;
        // Images larger than this (either side) are scaled down to a square
        // of it; 0 keeps every image at its own size.
        double largestImage = 0;
    };

    explicit MenuItemCell(QWidget *parent = nullptr);
    ~MenuItemCell() override;

    // Shows the entry in place of whatever the cell showed before, and makes
    // the cell the entry's view.
    void showItem(const std::shared_ptr<MenuItem> &item, const Style &style);
    std::shared_ptr<MenuItem> item() const { return m_item; }

    // What is drawn, in the cell's coordinates: the image (null for none) at
    // its rectangle, and the rectangle of the text.
    QImage image() const { return m_image; }
    QRectF imageRect() const;
    QRectF labelRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<MenuItem> m_item;
    Style m_style;
    QImage m_image;
};
