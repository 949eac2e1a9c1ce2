#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;
class QRectF;

// Named images and the image operations of the themed look. Images are found
// by name in the image folders (the app's resources, ":/images", unless a
// caller such as a test sets others); "name@2x.png" is preferred to
// "name.png" and keeps its device pixel ratio, so sizes below are in points.
// Every operation answers a new image and changes nothing it is given; a
// missing image is a null QImage. Class methods only; any thread (the named
// image cache is locked).
class UIImage
{
public:
    UIImage() = delete;

    // The folders searched in order; the default is {":/images"}.
    static QStringList searchPaths();
    static void setSearchPaths(const QStringList &paths);
    static void clearCache();

    // The image named `name` (without extension), or a null image.
    static QImage imageNamed(const QString &name);

    // name + image theme; else themedimageNamed1(name).
    static QImage themedimageNamed(const QString &name);
    // name + bar theme; else the plain image untinted; else a null image.
    static QImage barthemedimageNamed(const QString &name);
    // themedimageNamed1(name, the current theme's imageColor).
    static QImage themedimageNamed1(const QString &name);
    // The plain image untinted; else the master name + "Black", name + "Red"
    // or "unknownBlack" with its silhouette in `color` drawn over it.
    static QImage themedimageNamed1(const QString &name, const QColor &color);

    // `second` drawn over `first`, at `first`'s size and scale.
    static QImage drawImages(const QImage &first, const QImage &second);
    // An image of `size` points, at the screen's scale, filled with `color`.
    static QImage imageWithColor(const QColor &color, const QSizeF &size);
    // The pixels whose red, green and blue bytes lie within tolerance / 2 of
    // `color` (bounds included, clamped to 0..255) become transparent black.
    static QImage replaceColor(const QColor &color, const QImage &image, double tolerance);
    // The named image, every pixel keeping its alpha and taking `color`.
    static QImage maskImage(const QString &name, const QColor &color);
    static QImage maskUIImage(const QImage &image, const QColor &color);
    // The pixels whose components lie within `ranges` (min/max red, green,
    // blue, on 0..255) removed, the rest drawn over a fill of `color`.
    static QImage maskColor(const QImage &image, const QList<double> &ranges, const QColor &color);
    // A silhouette of the named image in `color`: dark pixels paint, light
    // ones (over white) stay transparent.
    static QImage maskImageWithWhite(const QString &name, const QColor &color);
    // The image scaled to `size` points (aspect ratio not kept), at the
    // screen's scale.
    static QImage resizeImage(const QImage &image, const QSizeF &size);
    static QImage resizeImageNamed(const QString &name, const QSizeF &size);

    // A copy of `image` that carries cap insets (points): drawn larger, its
    // caps keep their size and the middle stretches.
    static QImage resizableImageWithCapInsets2(const QImage &image, const QMargins &insets);
    static QMargins capInsets(const QImage &image);
    // Draws `image` into `target`, honouring its cap insets (nine-patch).
    static void drawResizableImage(QPainter &painter, const QRectF &target, const QImage &image);
    // `image` drawn by drawResizableImage into a new image of `size` points.
    static QImage stretchedImage(const QImage &image, const QSizeF &size);

    // The image's size in points.
    static QSizeF pointSize(const QImage &image);
    // The device's scale factor (1 without a GUI application).
    static qreal screenScale();
};
