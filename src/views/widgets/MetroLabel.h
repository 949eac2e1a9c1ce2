#pragma once

#include "views/widgets/AutofitLabel.h"

// A tile's caption (tag 3000): the theme's tile font and label colours, at
// least 10 pixels when it shrinks to fit (only with the "autofitfont"
// preference on). Owned by the tile; main thread only.
class MetroLabel : public AutofitLabel
{
    Q_OBJECT
public:
    explicit MetroLabel(QWidget *parent = nullptr);
    explicit MetroLabel(const QRect &frame, QWidget *parent = nullptr);
};
