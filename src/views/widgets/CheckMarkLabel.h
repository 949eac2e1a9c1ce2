#pragma once

#include "views/widgets/AutofitLabel.h"

// A tile label showing a ticked ("✅") or empty ("⬜") box (tag 5000). Made
// with a frame it takes the theme's tile look; made without, it keeps the
// platform's default look. Owned by the tile; main thread only.
class CheckMarkLabel : public AutofitLabel
{
    Q_OBJECT
public:
    explicit CheckMarkLabel(QWidget *parent = nullptr);
    explicit CheckMarkLabel(const QRect &frame, QWidget *parent = nullptr);

    bool checked() const { return m_checked; }
    void setChecked(bool checked);
    unsigned int index() const { return m_index; }
    void setIndex(unsigned int index) { m_index = index; }

private:
    bool m_checked = false;
    unsigned int m_index = 0;
};
