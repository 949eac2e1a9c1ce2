#pragma once

#include "views/widgets/ImageView.h"

// A row's or tile's disclosure image (tag 2000), with the index of the row
// or tile it belongs to. Owned by the tile; main thread only.
class DisclosureView : public ImageView
{
    Q_OBJECT
public:
    explicit DisclosureView(QWidget *parent = nullptr);
    explicit DisclosureView(const QRect &frame, QWidget *parent = nullptr);

    unsigned int index() const { return m_index; }
    void setIndex(unsigned int index) { m_index = index; }

private:
    unsigned int m_index = 0;
};
