// Draws the tile masters of the TFS screens into resources/images/, in the
// style of make-theme-images.cpp (black strokes on transparent, 25 points at
// scale 2, tinted by the app). Run by hand from the project folder after
// changing a picture:
//   g++ -std=c++20 -fPIC scripts/make-tfs-images.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o build/make-tfs-images
//   QT_QPA_PLATFORM=offscreen build/make-tfs-images resources/images
// and list new files in src/modules/tfs/ostrada_tfs_images.qrc.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {
QString outDir;
constexpr int S = 50;

void icon(const QString &name, const std::function<void(QPainter &)> &draw)
{
    QImage image(S, S, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p);
    p.end();
    image.save(outDir + "/" + name + "Black@2x.png", "PNG", 9);
}

void page(QPainter &p, QRectF r)
{
    const qreal fold = r.width() / 3;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.drawPath(path);
}

void drawIcons()
{
    // A collection: boxes stacked.
    icon("collections", [](QPainter &p) {
        p.drawRoundedRect(QRectF(8, 6, 34, 10), 3, 3);
        p.drawRoundedRect(QRectF(8, 20, 34, 10), 3, 3);
        p.drawRoundedRect(QRectF(8, 34, 34, 10), 3, 3);
    });
    // A team project: a briefcase.
    icon("projects", [](QPainter &p) {
        p.drawRoundedRect(QRectF(6, 16, 38, 26), 4, 4);
        p.drawRect(QRectF(18, 8, 14, 8));
        p.drawLine(QPointF(6, 27), QPointF(44, 27));
    });
    // Work-item queries: a list under a magnifier.
    icon("workitemqueries", [](QPainter &p) {
        for (const qreal y : { 10.0, 18.0, 26.0 })
            p.drawLine(QPointF(6, y), QPointF(26, y));
        p.drawEllipse(QRectF(22, 22, 16, 16));
        p.drawLine(QPointF(35, 35), QPointF(44, 44));
    });
    // History of changesets: a clock.
    icon("thistory", [](QPainter &p) {
        p.drawEllipse(QRectF(6, 6, 38, 38));
        p.drawLine(QPointF(25, 25), QPointF(25, 13));
        p.drawLine(QPointF(25, 25), QPointF(34, 30));
    });
    // Builds: a gear.
    icon("build", [](QPainter &p) {
        p.drawEllipse(QRectF(14, 14, 22, 22));
        p.drawEllipse(QRectF(21, 21, 8, 8));
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(25, 25);
            p.rotate(45 * i);
            p.drawLine(QPointF(0, -11), QPointF(0, -18));
            p.restore();
        }
    });
    // Branches: a line that forks.
    icon("schemas", [](QPainter &p) {
        p.drawLine(QPointF(15, 8), QPointF(15, 42));
        QPainterPath fork(QPointF(15, 34));
        fork.cubicTo(QPointF(15, 24), QPointF(35, 26), QPointF(35, 16));
        p.drawPath(fork);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(15, 8), 3, 3);
        p.drawEllipse(QPointF(15, 42), 3, 3);
        p.drawEllipse(QPointF(35, 12), 3, 3);
    });
    // Pending changes: a page with a pencil.
    icon("pendingsets", [](QPainter &p) {
        page(p, QRectF(8, 5, 26, 36));
        p.drawLine(QPointF(24, 44), QPointF(44, 24));
        p.drawLine(QPointF(20, 46), QPointF(24, 46));
    });
    // Labels: a tag.
    icon("labels", [](QPainter &p) {
        QPainterPath tag;
        tag.moveTo(6, 25);
        tag.lineTo(20, 9);
        tag.lineTo(44, 9);
        tag.lineTo(44, 41);
        tag.lineTo(20, 41);
        tag.closeSubpath();
        p.drawPath(tag);
        p.drawEllipse(QPointF(20, 25), 3, 3);
    });
    // Source control: a tree of folders.
    icon("sourcecontrol", [](QPainter &p) {
        p.drawRect(QRectF(6, 6, 16, 11));
        p.drawRect(QRectF(26, 20, 16, 11));
        p.drawRect(QRectF(26, 35, 16, 11));
        p.drawPolyline(QPolygonF({ { 12, 17 }, { 12, 40 }, { 26, 40 } }));
        p.drawLine(QPointF(12, 25), QPointF(26, 25));
    });
    // Workspaces: a computer.
    icon("workspace", [](QPainter &p) {
        p.drawRoundedRect(QRectF(6, 8, 38, 26), 3, 3);
        p.drawLine(QPointF(25, 34), QPointF(25, 41));
        p.drawLine(QPointF(15, 42), QPointF(35, 42));
    });
    // Groups: two people.
    icon("groups", [](QPainter &p) {
        p.drawEllipse(QRectF(8, 8, 12, 12));
        p.drawEllipse(QRectF(30, 8, 12, 12));
        p.drawArc(QRectF(4, 24, 20, 22), 0, 180 * 16);
        p.drawArc(QRectF(26, 24, 20, 22), 0, 180 * 16);
    });
    // Shelvesets: boxes on a shelf.
    icon("shelvesets", [](QPainter &p) {
        p.drawLine(QPointF(5, 24), QPointF(45, 24));
        p.drawLine(QPointF(5, 44), QPointF(45, 44));
        p.drawRect(QRectF(9, 10, 12, 14));
        p.drawRect(QRectF(26, 14, 10, 10));
        p.drawRect(QRectF(12, 32, 24, 12));
    });
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/images");
    drawIcons();
    return 0;
}
