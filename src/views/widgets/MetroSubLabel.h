#pragma once

#include "views/widgets/AutofitLabel.h"

// A tile's second line: the theme's row font in the tile sub-label colour,
// at least 9 pixels when it shrinks to fit (only with the "autofitfont"
// preference on). Owned by the tile; main thread only.
class MetroSubLabel : public AutofitLabel
{
    Q_OBJECT
public:
    explicit MetroSubLabel(const QRect &frame = QRect(), QWidget *parent = nullptr);
};
