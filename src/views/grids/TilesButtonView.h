#pragma once

#include "views/widgets/ImageView.h"

// A tile's edit or delete image, with the index of the tile it belongs to;
// its creator gives the tag (2001 edit, 2002 delete). Owned by the tile;
// main thread only.
class TilesButtonView : public ImageView
{
    Q_OBJECT
public:
    explicit TilesButtonView(QWidget *parent = nullptr);
    explicit TilesButtonView(const QRect &frame, QWidget *parent = nullptr);

    unsigned int index() const { return m_index; }
    void setIndex(unsigned int index) { m_index = index; }

private:
    unsigned int m_index = 0;
};
