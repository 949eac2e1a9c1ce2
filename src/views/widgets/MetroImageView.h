#pragma once

#include "views/widgets/ImageView.h"

// A tile's image (tag 4000). Owned by the tile; main thread only.
class MetroImageView : public ImageView
{
    Q_OBJECT
public:
    explicit MetroImageView(QWidget *parent = nullptr);
    explicit MetroImageView(const QRect &frame, QWidget *parent = nullptr);
};
