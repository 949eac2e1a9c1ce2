// Draws the images of the viewers into resources/images/: the in-app
// browser's back and forward arrows and the colour picker's hue and
// saturation map and its two markers. Run by hand from the project folder
// after changing a picture:
//   g++ -std=c++20 -fPIC scripts/make-viewer-images.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o build/make-viewer-images
//   QT_QPA_PLATFORM=offscreen build/make-viewer-images resources/images
// The images are listed in src/views/viewers/ostrada_viewers.qrc.
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

QString outDir;

void save(const QImage &image, const QString &name)
{
    const QString path = outDir + "/" + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path, "PNG", 9);
}

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A chevron pointing left (or right), black on transparent, 25 points at
// scale 2, tinted by the app with the bar buttons' colour.
void arrow(const QString &name, bool left)
{
    QImage image = blank(50, 50);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    if (left) {
        path.moveTo(32, 8);
        path.lineTo(15, 25);
        path.lineTo(32, 42);
    } else {
        path.moveTo(18, 8);
        path.lineTo(35, 25);
        path.lineTo(18, 42);
    }
    p.drawPath(path);
    p.end();
    save(image, name);
}

// Hue from left to right, saturation from full at the top to none at the
// bottom, at full brightness.
void hueSaturationMap()
{
    const int width = 360;
    const int height = 200;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QColor colour
                = QColor::fromHsvF(float(x) / width, 1.0f - float(y) / float(height - 1), 1.0f);
            image.setPixel(x, y, colour.rgb());
        }
    }
    save(image, "HueSaturationGradient.png");
}

// A ring, dark outside and light inside, visible over any colour.
void crosshair()
{
    QImage image = blank(44, 44);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 200), 5));
    p.drawEllipse(QRectF(6, 6, 32, 32));
    p.setPen(QPen(Qt::white, 2.5));
    p.drawEllipse(QRectF(6, 6, 32, 32));
    p.end();
    save(image, "CrosshairSelector@2x.png");
}

// A slim upright marker for the brightness bar: 12 x 37 points.
void horizontalSelector()
{
    QImage image = blank(24, 74);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0, 200), 3));
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRoundedRect(QRectF(5, 2, 14, 70), 5, 5);
    p.end();
    save(image, "HorizontalSelector@2x.png");
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/images");
    arrow("WynWebViewController/back@2x.png", true);
    arrow("WynWebViewController/forward@2x.png", false);
    hueSaturationMap();
    crosshair();
    horizontalSelector();
    return 0;
}
