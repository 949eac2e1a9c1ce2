/*
 * Loads images by name from an ordered list of folders and caches the hits in one process-wide
 * store guarded by a single mutex. It also builds themed, tinted and stretched variants with
 * QPainter and per-pixel loops. Themed lookups append the image or bar theme name from the
 * delegate's preferences, or the defaults, to the base name, and otherwise fall back to tinting a
 * master image. Cap insets travel with an image as a text entry: resizableImageWithCapInsets2 tags
 * a copy, and drawResizableImage and stretchedImage read the tag to draw nine slices. The device
 * pixel ratio set at load carries through to blank images and drawing.
 */
#include "core/UIImage.h"

#include "core/Preferences.h"
#include "core/Theme.h"
#include "core/TrelkAppDelegate.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <mutex>

// Resources of a static library are registered by hand, once.
static void initImageResources()
{
    // call_once keeps the registration to one run even when several threads request their first
    // image at the same time.
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(ostrada_images); });
}

namespace {
// Stored as "top,left,bottom,right"; capInsets reads the parts back in that order.
const char *const capInsetsKey = "capInsets";

struct ImageStore
{
    // One mutex covers both the folder list and the cache, so changing folders and dropping cached
    // images happen as one step.
    QMutex lock;
    QStringList paths { QStringLiteral(":/images") };
    QHash<QString, QImage> cache;
};

ImageStore &store()
{
    static ImageStore s;
    return s;
}

QString preferenceName(QString (Preferences::*getter)() const)
{
    // Uses the live preferences when a delegate with preferences exists; otherwise a
    // default-constructed Preferences supplies the default value.
    auto *delegate = TrelkAppDelegate::ApplicationDelegate();
    if (delegate && delegate->currentPreferences())
        return (delegate->currentPreferences()->*getter)();
    const Preferences preferences;
    return (preferences.*getter)();
}

QImage loadFrom(const QStringList &paths, const QString &name)
{
    for (const QString &folder : paths) {
        const QString base = folder + QLatin1Char('/') + name;
        // Within each folder "@2x.png" is tried before ".png", and the first folder with a
        // decodable file wins, so earlier folders shadow later ones; a file that exists but fails
        // to decode is skipped. A 60x40-pixel "@2x" file reports 30x20 points.
        for (const auto &[suffix, ratio] :
            { std::pair { "@2x.png", 2.0 }, std::pair { ".png", 1.0 } }) {
            const QString file = base + QLatin1String(suffix);
            if (!QFileInfo::exists(file))
                continue;
            QImage image(file);
            if (image.isNull())
                continue;
            image.setDevicePixelRatio(ratio);
            return image;
        }
    }
    return {};
}

// An empty transparent image of `size` points at `scale`.
QImage blankImage(const QSizeF &size, qreal scale)
{
    // Rounds to whole pixels with a minimum of 1, so an empty or negative size still gives a 1x1
    // image; 10.3x5 points at scale 2 becomes 21x10 pixels.
    const QSize pixels(std::max(1, int(std::lround(size.width() * scale))),
        std::max(1, int(std::lround(size.height() * scale))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage holds uninitialised pixels, so the fill is what makes it transparent.
    image.fill(Qt::transparent);
    return image;
}
} // namespace

QStringList UIImage::searchPaths()
{
    QMutexLocker locker(&store().lock);
    return store().paths;
}

void UIImage::setSearchPaths(const QStringList &paths)
{
    QMutexLocker locker(&store().lock);
    // The cache is dropped because names may resolve to different files under the new folders.
    store().paths = paths;
    store().cache.clear();
}

void UIImage::clearCache()
{
    QMutexLocker locker(&store().lock);
    store().cache.clear();
}

QImage UIImage::imageNamed(const QString &name)
{
    if (name.isEmpty())
        return {};
    initImageResources();
    // The lock stays held through the disk load, so concurrent requests for the same name wait and
    // then hit the cache instead of loading twice.
    QMutexLocker locker(&store().lock);
    const auto cached = store().cache.constFind(name);
    if (cached != store().cache.constEnd())
        return *cached;
    // Misses are not cached: an image may be added to a folder later.
    const QImage image = loadFrom(store().paths, name);
    if (!image.isNull())
        store().cache.insert(name, image);
    return image;
}

QImage UIImage::themedimageNamed(const QString &name)
{
    // With image theme "Blue", for example, "arrow" is first looked up as "arrowBlue".
    const QImage themed = imageNamed(name + preferenceName(&Preferences::imagetheme));
    return themed.isNull() ? themedimageNamed1(name) : themed;
}

QImage UIImage::barthemedimageNamed(const QString &name)
{
    // Unlike themedimageNamed, the fallback is the plain image, never a tinted master.
    const QImage themed = imageNamed(name + preferenceName(&Preferences::bartheme));
    return themed.isNull() ? imageNamed(name) : themed;
}

QImage UIImage::themedimageNamed1(const QString &name)
{
    return themedimageNamed1(name, Theme::current()->imageColor());
}

QImage UIImage::themedimageNamed1(const QString &name, const QColor &color)
{
    // A plain image wins and comes back untinted; masters are tried only when it is missing.
    const QImage plain = imageNamed(name);
    if (!plain.isNull())
        return plain;
    QString master = name + QLatin1String("Black");
    QImage image = imageNamed(master);
    if (image.isNull()) {
        master = name + QLatin1String("Red");
        image = imageNamed(master);
    }
    if (image.isNull()) {
        master = QStringLiteral("unknownBlack");
        image = imageNamed(master);
    }
    if (image.isNull()) {
        qWarning("No image \"%s\" and no master image to tint", qUtf8Printable(name));
        return {};
    }
    // The silhouette is read again from the master's own file, recoloured over its alpha, and laid
    // over the master.
    const QImage silhouette = maskImageWithWhite(master, color);
    return drawImages(image, maskUIImage(silhouette, color));
}

QImage UIImage::drawImages(const QImage &first, const QImage &second)
{
    if (first.isNull())
        return {};
    // The result takes first's point size and pixel ratio; second is stretched into the same
    // rectangle whatever its own size.
    QImage result = blankImage(pointSize(first), first.devicePixelRatio());
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF rect(QPointF(0, 0), pointSize(first));
    painter.drawImage(rect, first);
    if (!second.isNull())
        painter.drawImage(rect, second);
    return result;
}

QImage UIImage::imageWithColor(const QColor &color, const QSizeF &size)
{
    QImage image = blankImage(size, screenScale());
    image.fill(color);
    return image;
}

QImage UIImage::replaceColor(const QColor &color, const QImage &image, double tolerance)
{
    if (image.isNull())
        return {};
    // RGBA8888 keeps bytes in red, green, blue, alpha order in memory on every platform, so
    // pixel[0..2] are red, green and blue.
    QImage buffer = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    buffer.setDevicePixelRatio(1.0);
    const QColor rgb = color.toRgb();
    const float levels[3] = { rgb.redF() * 255.0f, rgb.greenF() * 255.0f, rgb.blueF() * 255.0f };
    float low[3], high[3];
    for (int i = 0; i < 3; ++i) {
        // Red level 200 with tolerance 20 gives the range 190..210, bounds included; tolerance 0
        // matches only the exact level.
        low[i] = std::max(0.0f, levels[i] - float(tolerance / 2.0));
        high[i] = std::min(255.0f, levels[i] + float(tolerance / 2.0));
    }
    for (int y = 0; y < buffer.height(); ++y) {
        uchar *pixel = buffer.scanLine(y);
        for (int x = 0; x < buffer.width(); ++x, pixel += 4) {
            bool inside = true;
            for (int i = 0; i < 3 && inside; ++i)
                inside = pixel[i] >= low[i] && pixel[i] <= high[i];
            if (inside)
                std::fill(pixel, pixel + 4, uchar(0));
        }
    }
    return buffer;
}

QImage UIImage::maskImage(const QString &name, const QColor &color)
{
    return maskUIImage(imageNamed(name), color);
}

QImage UIImage::maskUIImage(const QImage &image, const QColor &color)
{
    if (image.isNull())
        return {};
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    // SourceAtop paints only where the image already has alpha and keeps that alpha, giving a flat
    // silhouette in `color`.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRectF(QPointF(0, 0), pointSize(result)), color);
    return result;
}

QImage UIImage::maskColor(const QImage &image, const QList<double> &ranges, const QColor &color)
{
    if (image.isNull())
        return {};
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    masked.setDevicePixelRatio(1.0);
    // Ranges are red min/max, green min/max, blue min/max; with fewer than six values nothing is
    // removed and the image is drawn over the fill as it is.
    if (ranges.size() >= 6) {
        for (int y = 0; y < masked.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(masked.scanLine(y));
            for (int x = 0; x < masked.width(); ++x) {
                const int c[3] = { qRed(line[x]), qGreen(line[x]), qBlue(line[x]) };
                bool inside = true;
                for (int i = 0; i < 3 && inside; ++i)
                    inside = c[i] >= ranges[2 * i] && c[i] <= ranges[2 * i + 1];
                if (inside)
                    line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    QImage result(masked.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(color);
    QPainter painter(&result);
    painter.drawImage(0, 0, masked);
    return result;
}

QImage UIImage::maskImageWithWhite(const QString &name, const QColor &color)
{
    const QImage source = imageNamed(name);
    if (source.isNull())
        return {};
    // Flattening onto white makes transparent areas count as light, so they stay transparent in
    // the silhouette.
    QImage flat(source.size(), QImage::Format_RGB32);
    flat.setDevicePixelRatio(source.devicePixelRatio());
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(QPointF(0, 0), source);
    }
    // Light samples leave the result transparent, dark ones paint the colour.
    QImage result(flat.size(), QImage::Format_ARGB32);
    result.setDevicePixelRatio(flat.devicePixelRatio());
    const QColor rgb = color.toRgb();
    for (int y = 0; y < flat.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(flat.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            // Black (gray 0) under an opaque colour gives alpha 255, mid-grey 128 gives 127 and
            // white gives 0; the colour's own alpha scales the result further.
            const int alpha = (255 - qGray(in[x])) * rgb.alpha() / 255;
            out[x] = qRgba(rgb.red(), rgb.green(), rgb.blue(), alpha);
        }
    }
    // The loop writes straight alpha, and the conversion premultiplies it for painting.
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage UIImage::resizeImage(const QImage &image, const QSizeF &size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    // The result uses the screen's scale, not the source image's own ratio.
    QImage result = blankImage(size, screenScale());
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    return result;
}

QImage UIImage::resizeImageNamed(const QString &name, const QSizeF &size)
{
    return resizeImage(imageNamed(name), size);
}

QImage UIImage::resizableImageWithCapInsets2(const QImage &image, const QMargins &insets)
{
    QImage copy = image;
    // Only the copy's text entry changes; its pixels and ratio stay as they were.
    copy.setText(QLatin1String(capInsetsKey),
        QStringLiteral("%1,%2,%3,%4")
            .arg(insets.top())
            .arg(insets.left())
            .arg(insets.bottom())
            .arg(insets.right()));
    return copy;
}

QMargins UIImage::capInsets(const QImage &image)
{
    const QStringList parts = image.text(QLatin1String(capInsetsKey)).split(QLatin1Char(','));
    // A missing or malformed tag gives zero margins; all caps are then empty and the middle slice
    // stretches the whole image.
    if (parts.size() != 4)
        return {};
    return QMargins(parts[1].toInt(), parts[0].toInt(), parts[3].toInt(), parts[2].toInt());
}

void UIImage::drawResizableImage(QPainter &painter, const QRectF &target, const QImage &image)
{
    if (image.isNull() || target.isEmpty())
        return;
    const QMargins caps = capInsets(image);
    const QSizeF source = pointSize(image);
    const qreal ratio = image.devicePixelRatio();
    // Caps larger than the target shrink evenly so that they never overlap.
    const qreal sx
        = std::min(1.0, target.width() / std::max(1.0, qreal(caps.left() + caps.right())));
    const qreal sy
        = std::min(1.0, target.height() / std::max(1.0, qreal(caps.top() + caps.bottom())));
    // Four edges per axis bound three columns and three rows; the source edges are in points and
    // are multiplied by the ratio to address pixels.
    const qreal srcX[4] = { 0, qreal(caps.left()), source.width() - caps.right(), source.width() };
    const qreal srcY[4]
        = { 0, qreal(caps.top()), source.height() - caps.bottom(), source.height() };
    const qreal dstX[4] = { target.left(), target.left() + caps.left() * sx,
        target.right() - caps.right() * sx, target.right() };
    const qreal dstY[4] = { target.top(), target.top() + caps.top() * sy,
        target.bottom() - caps.bottom() * sy, target.bottom() };
    // Saving and restoring keeps the render hint from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF from(QPointF(srcX[column] * ratio, srcY[row] * ratio),
                QPointF(srcX[column + 1] * ratio, srcY[row + 1] * ratio));
            const QRectF to(
                QPointF(dstX[column], dstY[row]), QPointF(dstX[column + 1], dstY[row + 1]));
            // Slices that end up empty, such as zero-width caps, are skipped.
            if (from.isEmpty() || to.isEmpty())
                continue;
            painter.drawImage(to, image, from);
        }
    }
    painter.restore();
}

QImage UIImage::stretchedImage(const QImage &image, const QSizeF &size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    // The result keeps the source's ratio, so caps measured in points map onto the same pixel
    // density.
    QImage result = blankImage(size, image.devicePixelRatio());
    QPainter painter(&result);
    drawResizableImage(painter, QRectF(QPointF(0, 0), size), image);
    return result;
}

QSizeF UIImage::pointSize(const QImage &image)
{
    return image.deviceIndependentSize();
}

qreal UIImage::screenScale()
{
    // qGuiApp is only usable under a QGuiApplication, which the cast checks first; a plain
    // QCoreApplication or none gives scale 1.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? qGuiApp->devicePixelRatio()
        : 1.0;
}
