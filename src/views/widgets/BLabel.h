#pragma once

#include <QLabel>

// A form label in the theme's label font and colour. Owned by its form;
// main thread only.
class BLabel : public QLabel
{
    Q_OBJECT
public:
    explicit BLabel(QWidget *parent = nullptr);
    explicit BLabel(const QString &text, QWidget *parent = nullptr);

    void initStyle();
};
