#pragma once

#include <QColor>
#include <QWidget>

class QProgressBar;

// The progress overlay of a screen: covers the screen's view with a clear
// box and a busy indicator in the theme's image colour, and takes the
// touches meant for the screen while it shows. Follows its host's size.
//
// A child of the screen's view (which owns it); main thread only.
class ProgressOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressOverlay(QWidget *host, const QColor &colour);

    // Covers the host and shows; hides.
    void showOverHost();
    void hideFromHost();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QProgressBar *m_indicator = nullptr;
};
