#pragma once

#include <QPushButton>

// The app's push button: the widget of every bar button the theme makes, the
// popover's close button and the keys of the SQL keyboard. Takes the theme's
// button font and title colour when it is made (a later theme change does
// not restyle it); its title shrinks to fit the width. Drawn without border
// or background image. Owned by its parent widget; main thread only.
class BButton : public QPushButton
{
    Q_OBJECT
public:
    explicit BButton(QWidget *parent = nullptr);
    // Sized to the title: its width in the theme's button font + 10, by 27.
    explicit BButton(const QString &title, QWidget *parent = nullptr);

    void initStyle();
    QColor tintColor() const { return m_tint; }
    // Always null: buttons carry no bordered background image.
    QImage backgroundImage() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_tint;
    QSize m_titleSize;
};
