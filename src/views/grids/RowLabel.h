#pragma once

#include "views/widgets/AutofitLabel.h"

// A grid cell's text in the theme's row font and colours. Owned by its
// cell; main thread only.
class RowLabel : public AutofitLabel
{
    Q_OBJECT
public:
    explicit RowLabel(const QRect &frame = QRect(), QWidget *parent = nullptr);
};
