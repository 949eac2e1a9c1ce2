#pragma once

#include <QAbstractButton>

// The on/off switch of the forms: a rounded track with a round knob, the
// track filled with the palette's highlight colour while on (the theme's
// applyStyleForSwitch sets it). Checkable; a click or the space key toggles
// it. Owned by its parent widget; main thread only.
class FormSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit FormSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
