#pragma once

#include <QImage>
#include <QWidget>

// Shows one image stretched to the widget (honouring the image's cap insets,
// see UIImage). The base of the tile and disclosure images. Owned by its
// parent widget; main thread only.
class ImageView : public QWidget
{
    Q_OBJECT
public:
    explicit ImageView(QWidget *parent = nullptr);
    explicit ImageView(const QRect &frame, QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);

    QSize sizeHint() const override;

signals:
    // A click on the image (tiles and disclosures react to it).
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
};
