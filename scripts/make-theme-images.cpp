// Draws the app's icons, bar images, background patterns and launch images
// into resources/images/. Run by hand from the project folder after changing
// a picture:
//   g++ -std=c++20 -fPIC scripts/make-theme-images.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o build/make-theme-images
//   QT_QPA_PLATFORM=offscreen build/make-theme-images resources/images
// and list new files in src/core/ostrada_images.qrc.
// Icons are black on transparent at twice their 25-point size, so that the
// app can tint them with any theme colour.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <functional>

namespace {
// Assigned once in main before any drawing starts. Every output path is this folder, a "/" and the
// file name, so the folder is given without a trailing slash.
QString outDir;
constexpr int S = 50; // pixels of a 25-point icon at scale 2

// Writes a PNG at compression level 9, zlib's highest, which is slower but still lossless. The
// name already carries its suffix ("@2x.png" or ".png"), and a file of the same name in the folder
// is overwritten.
void save(const QImage &image, const QString &name)
{
    image.save(outDir + "/" + name, "PNG", 9);
}

void icon(const QString &name, const std::function<void(QPainter &)> &draw, int size = S,
    const QString &suffix = "@2x.png")
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    draw(p);
    // Ends painting before the image is saved; the painter stays active on the image until it is
    // ended or destroyed.
    p.end();
    save(image, name + suffix);
}

// Draws a 40-pixel rounded square inset 5 pixels on the 50-pixel canvas and centres the text in
// that same square. Text of more than one character uses 17 pixels and a single character uses 24:
// "My" and "{ }" get 17, while "W" and "?" get 24. If DejaVu Sans is not installed, Qt's font
// matching picks another face.
void letters(QPainter &p, const QString &text)
{
    p.drawRoundedRect(QRectF(5, 5, 40, 40), 8, 8);
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(text.size() > 1 ? 17 : 24);
    p.setFont(font);
    p.drawText(QRectF(5, 5, 40, 40), Qt::AlignCenter, text);
}

// Fills a triangle whose point is at tip and whose base lies 9 pixels back along dir and is 14
// pixels wide; n is dir turned a quarter turn. For tip (38, 8) and dir (1, 0), n is (0, 1) and the
// base corners are (29, 15) and (29, 1). The offsets scale with dir, so dir must be about unit
// length for the head to keep its size.
void arrowHead(QPainter &p, QPointF tip, QPointF dir)
{
    const QPointF n(-dir.y(), dir.x());
    QPainterPath path(tip);
    path.lineTo(tip - dir * 9 + n * 7);
    path.lineTo(tip - dir * 9 - n * 7);
    path.closeSubpath();
    p.fillPath(path, Qt::black);
}

// Two strokes of half-length r cross at c: "add" with r 16 spans 9 to 41 each way, and "addtab"
// with r 12 spans 13 to 37.
void plus(QPainter &p, QPointF c, qreal r)
{
    p.drawLine(c - QPointF(r, 0), c + QPointF(r, 0));
    p.drawLine(c - QPointF(0, r), c + QPointF(0, r));
}

// Shared by "edit" and "editm", which therefore come out as identical pictures. The free function
// converts directly to the std::function that icon takes.
void pencil(QPainter &p)
{
    p.drawLine(QPointF(12, 38), QPointF(36, 14));
    p.drawLine(QPointF(10, 40), QPointF(14, 40));
    p.drawLine(QPointF(31, 11), QPointF(39, 19));
}

// Shared by "delete" and "deletem". The lid line runs at y 13, which is also the top of the can.
void bin(QPainter &p)
{
    p.drawLine(QPointF(11, 13), QPointF(39, 13));
    p.drawRect(QRectF(20, 7, 10, 6));
    p.drawRect(QRectF(14, 13, 22, 30));
    p.drawLine(QPointF(21, 19), QPointF(21, 37));
    p.drawLine(QPointF(29, 19), QPointF(29, 37));
}

// Qt arc angles are in sixteenths of a degree and run counter-clockwise from three o'clock. The
// bottom arc starts at 180 and spans 180, so only the lower half shows, passing through six
// o'clock. The side lines run from y 11 to 39, the vertical middles of the top ellipse and the
// bottom arc, so they meet both curves at their widest points.
void cylinder(QPainter &p)
{
    p.drawEllipse(QRectF(11, 6, 28, 10));
    p.drawLine(QPointF(11, 11), QPointF(11, 39));
    p.drawLine(QPointF(39, 11), QPointF(39, 39));
    p.drawArc(QRectF(11, 34, 28, 10), 180 * 16, 180 * 16);
}

// Each call draws and saves one file on its own, so the order within this function only matters
// where two calls share a name.
void drawIcons()
{
    icon("home", [](QPainter &p) {
        p.drawPolyline(QPolygonF({ { 6, 24 }, { 25, 7 }, { 44, 24 } }));
        p.drawPolyline(QPolygonF({ { 12, 20 }, { 12, 43 }, { 38, 43 }, { 38, 20 } }));
        p.drawRect(QRectF(21, 30, 8, 13));
    });
    icon("refresh", [](QPainter &p) {
        // The arc starts at 60 degrees and spans 280, which leaves an 80-degree gap at the upper
        // right. The arrowhead at (38, 8) points right, into that gap.
        p.drawArc(QRectF(9, 9, 32, 32), 60 * 16, 280 * 16);
        arrowHead(p, { 38, 8 }, { 1, 0 });
    });
    icon("add", [](QPainter &p) { plus(p, { 25, 25 }, 16); });
    icon("edit", pencil);
    icon("delete", bin);
    icon("addeditdelete", [](QPainter &p) {
        plus(p, { 13, 13 }, 8);
        p.drawLine(QPointF(26, 38), QPointF(40, 24));
        p.drawLine(QPointF(8, 32), QPointF(20, 44));
        p.drawLine(QPointF(20, 32), QPointF(8, 44));
    });
    icon("open", [](QPainter &p) {
        p.drawPolyline(
            QPolygonF({ { 6, 40 }, { 6, 10 }, { 18, 10 }, { 22, 15 }, { 40, 15 }, { 40, 22 } }));
        p.drawPolygon(QPolygonF({ { 6, 40 }, { 14, 22 }, { 46, 22 }, { 38, 40 } }));
    });
    icon("save", [](QPainter &p) {
        p.drawPolygon(QPolygonF({ { 7, 7 }, { 36, 7 }, { 43, 14 }, { 43, 43 }, { 7, 43 } }));
        p.drawRect(QRectF(15, 7, 17, 11));
        p.drawRect(QRectF(14, 27, 22, 16));
    });
    icon("next", [](QPainter &p) {
        p.drawPolyline(QPolygonF({ { 18, 8 }, { 35, 25 }, { 18, 42 } }));
    });
    icon("prev", [](QPainter &p) {
        p.drawPolyline(QPolygonF({ { 32, 8 }, { 15, 25 }, { 32, 42 } }));
    });
    icon("first", [](QPainter &p) {
        p.drawLine(QPointF(12, 8), QPointF(12, 42));
        p.drawPolyline(QPolygonF({ { 36, 8 }, { 19, 25 }, { 36, 42 } }));
    });
    icon("last", [](QPainter &p) {
        p.drawLine(QPointF(38, 8), QPointF(38, 42));
        p.drawPolyline(QPolygonF({ { 14, 8 }, { 31, 25 }, { 14, 42 } }));
    });
    icon("search", [](QPainter &p) {
        p.drawEllipse(QRectF(7, 7, 24, 24));
        // The wider 6-pixel pen affects only the handle drawn after it. Each icon gets a new
        // painter, so no reset is needed.
        p.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(29, 29), QPointF(42, 42));
    });
    icon("filter", [](QPainter &p) {
        p.drawPolygon(
            QPolygonF({ { 6, 8 }, { 44, 8 }, { 29, 26 }, { 29, 42 }, { 21, 36 }, { 21, 26 } }));
    });
    icon("sort", [](QPainter &p) {
        p.drawLine(QPointF(16, 8), QPointF(16, 40));
        arrowHead(p, { 16, 44 }, { 0, 1 });
        p.drawLine(QPointF(34, 42), QPointF(34, 10));
        arrowHead(p, { 34, 6 }, { 0, -1 });
    });
    icon("query", [](QPainter &p) { letters(p, "Q"); });
    icon("script", [](QPainter &p) { letters(p, "{ }"); });
    icon("dependency", [](QPainter &p) {
        p.drawRect(QRectF(6, 6, 14, 12));
        p.drawRect(QRectF(30, 32, 14, 12));
        p.drawPolyline(QPolygonF({ { 13, 18 }, { 13, 38 }, { 26, 38 } }));
        arrowHead(p, { 30, 38 }, { 1, 0 });
    });
    icon("reference", [](QPainter &p) {
        p.drawRect(QRectF(6, 6, 14, 12));
        p.drawRect(QRectF(30, 32, 14, 12));
        p.drawPolyline(QPolygonF({ { 30, 38 }, { 13, 38 }, { 13, 22 } }));
        arrowHead(p, { 13, 18 }, { 0, -1 });
    });
    icon("size", [](QPainter &p) {
        p.drawRect(QRectF(8, 8, 34, 34));
        p.drawLine(QPointF(16, 34), QPointF(34, 16));
        // Components of 0.707, about one over the square root of two, keep the diagonal direction
        // near unit length, so these heads match the size of the straight ones.
        arrowHead(p, { 36, 14 }, { 0.707, -0.707 });
        arrowHead(p, { 14, 36 }, { -0.707, 0.707 });
    });
    icon("chart", [](QPainter &p) {
        p.drawPolyline(QPolygonF({ { 6, 6 }, { 6, 44 }, { 44, 44 } }));
        // fillRect ignores the pen, so the bars keep their exact widths while the axes are stroked
        // 4 pixels wide.
        p.fillRect(QRectF(12, 26, 7, 15), Qt::black);
        p.fillRect(QRectF(23, 14, 7, 27), Qt::black);
        p.fillRect(QRectF(34, 20, 7, 21), Qt::black);
    });
    icon("start", [](QPainter &p) {
        QPainterPath path({ 14, 8 });
        path.lineTo(42, 25);
        path.lineTo(14, 42);
        path.closeSubpath();
        // Filled without an outline, so the triangle keeps exactly its path's extent rather than
        // growing by half the pen width on each side.
        p.fillPath(path, Qt::black);
    });
    icon("stop", [](QPainter &p) { p.fillRect(QRectF(11, 11, 28, 28), Qt::black); });
    icon("pause", [](QPainter &p) {
        p.fillRect(QRectF(12, 9, 9, 32), Qt::black);
        p.fillRect(QRectF(29, 9, 9, 32), Qt::black);
    });
    icon("restart", [](QPainter &p) {
        // The arc starts at 100 degrees and spans 300. The arrowhead at (20, 10) points left and
        // slightly down, along the arc's end near the top, and the filled square sits in the
        // circle's middle.
        p.drawArc(QRectF(9, 9, 32, 32), 100 * 16, 300 * 16);
        arrowHead(p, { 20, 10 }, { -1, 0.2 });
        p.fillRect(QRectF(21, 19, 12, 12), Qt::black);
    });
    icon("suspend", [](QPainter &p) {
        p.drawEllipse(QRectF(7, 7, 36, 36));
        p.fillRect(QRectF(18, 16, 5, 18), Qt::black);
        p.fillRect(QRectF(27, 16, 5, 18), Qt::black);
    });
    icon("history", [](QPainter &p) {
        p.drawEllipse(QRectF(7, 7, 36, 36));
        p.drawPolyline(QPolygonF({ { 25, 14 }, { 25, 25 }, { 33, 31 } }));
    });
    icon("note", [](QPainter &p) {
        p.drawPolygon(QPolygonF({ { 9, 6 }, { 41, 6 }, { 41, 32 }, { 29, 44 }, { 9, 44 } }));
        p.drawLine(QPointF(16, 16), QPointF(34, 16));
        p.drawLine(QPointF(16, 24), QPointF(34, 24));
    });
    icon("unlock", [](QPainter &p) {
        p.drawRect(QRectF(9, 22, 32, 22));
        p.drawArc(QRectF(21, 6, 20, 22), 0, 180 * 16);
    });
    icon("undo", [](QPainter &p) {
        p.drawArc(QRectF(12, 14, 30, 26), -90 * 16, 180 * 16);
        p.drawLine(QPointF(27, 14), QPointF(12, 14));
        arrowHead(p, { 7, 14 }, { -1, 0 });
        p.drawLine(QPointF(27, 40), QPointF(14, 40));
    });
    icon("checkin", [](QPainter &p) {
        p.drawLine(QPointF(25, 6), QPointF(25, 30));
        arrowHead(p, { 25, 34 }, { 0, 1 });
        p.drawPolyline(QPolygonF({ { 7, 30 }, { 7, 43 }, { 43, 43 }, { 43, 30 } }));
    });
    icon("checkout", [](QPainter &p) {
        p.drawLine(QPointF(25, 32), QPointF(25, 10));
        arrowHead(p, { 25, 5 }, { 0, -1 });
        p.drawPolyline(QPolygonF({ { 7, 30 }, { 7, 43 }, { 43, 43 }, { 43, 30 } }));
    });
    icon("help", [](QPainter &p) { letters(p, "?"); });
    icon("calendar", [](QPainter &p) {
        p.drawRect(QRectF(7, 10, 36, 33));
        p.fillRect(QRectF(7, 10, 36, 9), Qt::black);
        p.drawLine(QPointF(16, 5), QPointF(16, 12));
        p.drawLine(QPointF(34, 5), QPointF(34, 12));
    });
    icon("detail", [](QPainter &p) {
        for (int y : { 12, 25, 38 }) {
            p.fillRect(QRectF(7, y - 3, 6, 6), Qt::black);
            p.drawLine(QPointF(19, y), QPointF(43, y));
        }
    });
    icon("settings", [](QPainter &p) {
        p.drawEllipse(QRectF(17, 17, 16, 16));
        // The teeth use a 6-pixel pen with flat caps, so each spoke is exactly 6 pixels long from
        // radius 13 to 19. save and restore around translate and rotate make every turn start from
        // the unrotated painter, so eight teeth step evenly by 45 degrees.
        p.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::FlatCap));
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(25, 25);
            p.rotate(i * 45);
            p.drawLine(QPointF(0, -13), QPointF(0, -19));
            p.restore();
        }
        // Only the width is given here, so the ring gets Qt's default caps and joins; that makes
        // no difference on a closed ellipse.
        p.setPen(QPen(Qt::black, 4));
        p.drawEllipse(QRectF(12, 12, 26, 26));
    });
    icon("mail", [](QPainter &p) {
        p.drawRect(QRectF(6, 12, 38, 26));
        p.drawPolyline(QPolygonF({ { 6, 12 }, { 25, 28 }, { 44, 12 } }));
    });
    icon("share", [](QPainter &p) {
        p.drawPolyline(
            QPolygonF({ { 17, 18 }, { 9, 18 }, { 9, 44 }, { 41, 44 }, { 41, 18 }, { 33, 18 } }));
        p.drawLine(QPointF(25, 30), QPointF(25, 9));
        arrowHead(p, { 25, 4 }, { 0, -1 });
    });
    icon("quickstart", [](QPainter &p) {
        QPainterPath path({ 28, 4 });
        path.lineTo(12, 28);
        path.lineTo(24, 28);
        path.lineTo(20, 46);
        path.lineTo(38, 20);
        path.lineTo(26, 20);
        path.closeSubpath();
        p.fillPath(path, Qt::black);
    });
    icon("video", [](QPainter &p) {
        p.drawRoundedRect(QRectF(5, 10, 40, 30), 6, 6);
        QPainterPath path({ 20, 17 });
        path.lineTo(33, 25);
        path.lineTo(20, 33);
        path.closeSubpath();
        p.fillPath(path, Qt::black);
    });
    icon("expandcollapse", [](QPainter &p) {
        p.drawPolyline(QPolygonF({ { 14, 18 }, { 25, 8 }, { 36, 18 } }));
        p.drawPolyline(QPolygonF({ { 14, 32 }, { 25, 42 }, { 36, 32 } }));
    });
    icon("columnselect", [](QPainter &p) {
        p.drawRect(QRectF(6, 8, 38, 34));
        p.drawLine(QPointF(19, 8), QPointF(19, 42));
        p.drawLine(QPointF(31, 8), QPointF(31, 42));
    });
    icon("order", [](QPainter &p) {
        for (int y : { 12, 25, 38 })
            p.drawLine(QPointF(8, y), QPointF(30, y));
        arrowHead(p, { 40, 10 }, { 0, -1 });
        arrowHead(p, { 40, 40 }, { 0, 1 });
        p.drawLine(QPointF(40, 14), QPointF(40, 36));
    });
    icon("tick", [](QPainter &p) {
        p.drawPolyline(QPolygonF({ { 8, 26 }, { 20, 38 }, { 42, 12 } }));
    });
    icon("sendicloud", [](QPainter &p) {
        QPainterPath left, middle, right, base;
        left.addEllipse(QRectF(6, 20, 16, 16));
        middle.addEllipse(QRectF(14, 11, 22, 22));
        right.addEllipse(QRectF(28, 19, 16, 16));
        base.addRect(QRectF(14, 26, 22, 10));
        // The union of the three circles and the base rectangle is stroked as one outline. Drawing
        // the four shapes separately would show their inner overlapping edges.
        const QPainterPath cloud = left.united(middle).united(right).united(base);
        p.drawPath(cloud);
        p.drawLine(QPointF(25, 44), QPointF(25, 28));
    });
    icon("databaset", cylinder);
    icon("editm", pencil);
    icon("deletem", bin);
    icon("closetab", [](QPainter &p) {
        p.drawLine(QPointF(14, 14), QPointF(36, 36));
        p.drawLine(QPointF(36, 14), QPointF(14, 36));
    });
    icon("addtab", [](QPainter &p) { plus(p, { 25, 25 }, 12); });
    icon("sortmetro", [](QPainter &p) {
        p.drawPolyline(QPolygonF({ { 14, 18 }, { 25, 8 }, { 36, 18 } }));
        p.drawPolyline(QPolygonF({ { 14, 32 }, { 25, 42 }, { 36, 32 } }));
    });
    icon("filtermetro", [](QPainter &p) {
        p.drawPolygon(
            QPolygonF({ { 6, 8 }, { 44, 8 }, { 29, 26 }, { 29, 42 }, { 21, 36 }, { 21, 26 } }));
    });
    icon("metrodisclosure", [](QPainter &p) {
        p.drawEllipse(QRectF(5, 5, 40, 40));
        p.drawPolyline(QPolygonF({ { 21, 15 }, { 31, 25 }, { 21, 35 } }));
    });
    icon(
        "metrodisclosuresmall",
        [](QPainter &p) {
            p.drawPolyline(QPolygonF({ { 10, 6 }, { 20, 15 }, { 10, 24 } }));
        },
        30);

    // Tile masters: tinted with the image colour at run time.
    const QList<std::pair<QString, QString>> tiles = { { "bridge", "B" }, { "server", "S" },
        { "mysql", "My" }, { "oracle", "Or" }, { "sqlserver", "MS" }, { "postgresql", "Pg" },
        { "db2", "D2" }, { "access", "Ac" }, { "windows", "W" }, { "tfs", "TF" },
        { "visualstudio", "VS" }, { "user", "U" }, { "table", "T" }, { "view", "V" },
        { "procedure", "P" }, { "folder", "F" }, { "file", "f" } };
    for (const auto &[name, text] : tiles)
        icon(name + "Black", [text](QPainter &p) { letters(p, text); });
    // The database tile uses the cylinder picture instead of letters, so it is written apart from
    // the list.
    icon("database" + QString("Black"), cylinder);
    // The SQL Server catalogue's screens.
    const QList<std::pair<QString, QString>> catalogue = { { "types", "Ty" },
        { "securities", "Sc" }, { "groups", "Gr" }, { "objects", "Ob" }, { "management", "Mg" },
        { "agents", "Ag" }, { "statistics", "St" }, { "aliases", "Al" }, { "assemblies", "As" },
        { "schemas", "Sh" }, { "rules", "Ru" }, { "defaults", "Df" }, { "appgroups", "AG" },
        { "databaseaudit", "DA" }, { "audits", "Au" }, { "serverauditspecs", "SA" },
        { "backupdevices", "BD" }, { "logs", "Lg" }, { "alerts", "!" } };
    for (const auto &[name, text] : catalogue)
        icon(name + "Black", [text](QPainter &p) { letters(p, text); });
    icon("unknownBlack", [](QPainter &p) { letters(p, "?"); });
    // The file browsers' folders and files.
    icon("adbuiltinBlack", [](QPainter &p) {
        // The folder outline runs from the tab on the upper left, steps down at x 19 to 23 and
        // closes along the bottom. The line at y 24 marks the front flap.
        QPainterPath folder;
        folder.moveTo(5, 13);
        folder.lineTo(19, 13);
        folder.lineTo(23, 18);
        folder.lineTo(45, 18);
        folder.lineTo(45, 41);
        folder.lineTo(5, 41);
        folder.closeSubpath();
        p.drawPath(folder);
        p.drawLine(QPointF(5, 24), QPointF(45, 24));
    });
    icon("workitemsBlack", [](QPainter &p) {
        // A page whose upper right corner is cut off. The polyline then draws the fold of that
        // corner, and three lines stand for text.
        QPainterPath page;
        page.moveTo(11, 5);
        page.lineTo(30, 5);
        page.lineTo(40, 15);
        page.lineTo(40, 45);
        page.lineTo(11, 45);
        page.closeSubpath();
        p.drawPath(page);
        p.drawPolyline(QPolygonF({ { 30, 5 }, { 30, 15 }, { 40, 15 } }));
        for (const double y : { 24.0, 31.0, 38.0 })
            p.drawLine(QPointF(17, y), QPointF(34, y));
    });
}

// The Windows module's tiles: the machine's services, logs, web server,
// directory and virtual machines, and the directory-user operations.
void drawWindowsIcons()
{
    // Draws a head circle of radius 5 times scale. The shoulders are one cubic curve from 10 left
    // to 10 right of the head at 22 below it, with its control points 8 below, which gives a
    // rounded top. At scale 0.85 the back figure is smaller, and the lambda is captured by value
    // into the groups icon.
    const auto person = [](QPainter &p, QPointF head, qreal scale) {
        p.drawEllipse(head, 5 * scale, 5 * scale);
        QPainterPath body;
        body.moveTo(head + QPointF(-10 * scale, 22 * scale));
        body.cubicTo(head + QPointF(-10 * scale, 8 * scale), head + QPointF(10 * scale, 8 * scale),
            head + QPointF(10 * scale, 22 * scale));
        p.drawPath(body);
    };
    icon("servicesBlack", [](QPainter &p) {
        const QPointF c(25, 25);
        // Eight filled teeth, 7 pixels wide, reach from radius 11 to 19 at every 45 degrees. The
        // ring of radius 12 is drawn after them, so its 4-pixel stroke covers the teeth's inner
        // ends.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(c);
            p.rotate(i * 45);
            p.fillRect(QRectF(-3.5, -19, 7, 8), Qt::black);
            p.restore();
        }
        p.drawEllipse(c, 12, 12);
        p.drawEllipse(c, 4, 4);
    });
    icon("eventlogsBlack", [](QPainter &p) {
        p.drawRoundedRect(QRectF(9, 5, 32, 40), 3, 3);
        for (const double y : { 15.0, 23.0, 31.0 })
            p.drawLine(QPointF(15, y), QPointF(35, y));
        p.drawLine(QPointF(15, 39), QPointF(26, 39));
    });
    icon("iisBlack", [](QPainter &p) {
        p.drawEllipse(QRectF(6, 6, 38, 38));
        p.drawEllipse(QRectF(16, 6, 18, 38));
        p.drawLine(QPointF(6, 25), QPointF(44, 25));
        p.drawLine(QPointF(10, 15), QPointF(40, 15));
        p.drawLine(QPointF(10, 35), QPointF(40, 35));
    });
    icon("iissiteBlack", [](QPainter &p) {
        p.drawRoundedRect(QRectF(5, 8, 40, 34), 3, 3);
        p.drawLine(QPointF(5, 17), QPointF(45, 17));
        // A point drawn with the 4-pixel round-capped pen comes out as a round dot 4 pixels
        // across, so these make the window's three buttons.
        for (const double x : { 10.0, 15.0, 20.0 })
            p.drawPoint(QPointF(x, 12.5));
        p.drawLine(QPointF(12, 26), QPointF(38, 26));
        p.drawLine(QPointF(12, 33), QPointF(30, 33));
    });
    icon("iisapplicationpoolBlack", [](QPainter &p) {
        for (const double y : { 7.0, 19.0, 31.0 }) {
            // Three stacked rounded bars, 12 pixels apart, each with a round dot at its left end.
            p.drawRoundedRect(QRectF(8, y, 34, 10), 3, 3);
            p.drawPoint(QPointF(14, y + 5));
        }
    });
    icon("iisapplicationsBlack", [](QPainter &p) {
        for (const double x : { 8.0, 27.0 })
            for (const double y : { 8.0, 27.0 })
                p.drawRoundedRect(QRectF(x, y, 15, 15), 3, 3);
    });
    icon("activedirectoryBlack", [](QPainter &p) {
        p.drawRect(QRectF(19, 5, 12, 10));
        for (const double x : { 5.0, 19.0, 33.0 })
            p.drawRect(QRectF(x, 35, 12, 10));
        p.drawLine(QPointF(25, 15), QPointF(25, 35));
        p.drawLine(QPointF(11, 25), QPointF(39, 25));
        p.drawLine(QPointF(11, 25), QPointF(11, 35));
        p.drawLine(QPointF(39, 25), QPointF(39, 35));
    });
    icon("groupsBlack", [person](QPainter &p) {
        person(p, QPointF(17, 15), 0.85);
        person(p, QPointF(33, 20), 1.0);
    });
    icon("adcomputerBlack", [](QPainter &p) {
        p.drawRoundedRect(QRectF(6, 7, 38, 26), 3, 3);
        p.drawLine(QPointF(25, 33), QPointF(25, 41));
        p.drawLine(QPointF(15, 42), QPointF(35, 42));
    });
    icon("usersetpasswordBlack", [](QPainter &p) {
        p.drawEllipse(QRectF(6, 16, 18, 18));
        p.drawLine(QPointF(24, 25), QPointF(44, 25));
        p.drawLine(QPointF(38, 25), QPointF(38, 32));
        p.drawLine(QPointF(44, 25), QPointF(44, 32));
    });
    icon("userenabledisableBlack", [](QPainter &p) {
        // The corner radius of 10 is half the height of 20, so both ends are semicircles. The
        // brush is set only for the knob, which is filled on the right side.
        p.drawRoundedRect(QRectF(5, 15, 40, 20), 10, 10);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(35, 25), 6, 6);
    });
    icon("userunlockBlack", [](QPainter &p) {
        p.drawRoundedRect(QRectF(9, 22, 26, 21), 3, 3);
        QPainterPath shackle;
        shackle.moveTo(28, 22);
        shackle.lineTo(28, 14);
        // A negative sweep in arcTo runs clockwise. Starting at 180 degrees on the left of the 28
        // to 44 rectangle, it goes over the top to the right side at (44, 14), and the short line
        // ends the right leg at y 16. The body spans x 9 to 35, so the right leg stands outside it
        // and the shackle reads as open.
        shackle.arcTo(QRectF(28, 5, 16, 18), 180, -180);
        shackle.lineTo(44, 16);
        p.drawPath(shackle);
        p.drawLine(QPointF(22, 29), QPointF(22, 36));
    });
    icon("hypervisorBlack", [](QPainter &p) {
        p.drawRoundedRect(QRectF(5, 30, 40, 13), 3, 3);
        p.drawRect(QRectF(9, 8, 14, 16));
        p.drawRect(QRectF(27, 8, 14, 16));
        p.drawLine(QPointF(16, 24), QPointF(16, 30));
        p.drawLine(QPointF(34, 24), QPointF(34, 30));
    });
    icon("esxBlack", [](QPainter &p) { letters(p, "Vx"); });
}

// The bars are drawn directly rather than through icon, because they fill their whole canvas or
// use a thinner pen. The braces around each painter end it before the image is saved.
void drawBars()
{
    // bg_navbar: a soft vertical gradient with a darker bottom edge.
    QImage bar(40, 88, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&bar);
        QLinearGradient g(0, 0, 0, 88);
        g.setColorAt(0, QColor(120, 120, 120));
        g.setColorAt(1, QColor(60, 60, 60));
        p.fillRect(bar.rect(), g);
        // A 2-pixel darker band over rows 86 and 87 gives the bottom edge.
        p.fillRect(QRect(0, 86, 40, 2), QColor(30, 30, 30));
    }
    save(bar, "bg_navbar@2x.png");
    // bg_navbar_button: a back button outline to be tinted.
    QImage back(60, 60, QImage::Format_ARGB32_Premultiplied);
    back.fill(Qt::transparent);
    {
        QPainter p(&back);
        p.setRenderHint(QPainter::Antialiasing);
        // The outline points left at (4, 30) and is stroked with a 3-pixel pen on transparent, so
        // the app can tint it.
        QPainterPath path({ 4, 30 });
        path.lineTo(20, 6);
        path.lineTo(56, 6);
        path.lineTo(56, 54);
        path.lineTo(20, 54);
        path.closeSubpath();
        p.setPen(QPen(Qt::black, 3));
        p.drawPath(path);
    }
    save(back, "bg_navbar_button@2x.png");

    // Like icon but without a preset pen or brush, since these callbacks only fill; the name gets
    // "@2x.png" appended.
    auto strip = [](const QString &name, int w, int h, const std::function<void(QPainter &)> &f) {
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        f(p);
        p.end();
        save(image, name + "@2x.png");
    };
    strip("wheelBackground", 20, 80, [](QPainter &p) {
        QLinearGradient g(0, 0, 0, 80);
        // Black at both ends and grey in the middle of the 80-pixel height.
        g.setColorAt(0, QColor(0, 0, 0, 255));
        g.setColorAt(0.5, QColor(90, 90, 90, 255));
        g.setColorAt(1, QColor(0, 0, 0, 255));
        p.fillRect(QRect(0, 0, 20, 80), g);
    });
    strip("stretchableGlass", 8, 80, [](QPainter &p) {
        // A translucent body with darker 2-pixel strips at both edges, columns 0 to 1 and 6 to 7.
        p.fillRect(QRect(0, 0, 8, 80), QColor(0, 0, 0, 60));
        p.fillRect(QRect(0, 0, 2, 80), QColor(0, 0, 0, 160));
        p.fillRect(QRect(6, 0, 2, 80), QColor(0, 0, 0, 160));
    });
    strip("shadowOverlay", 160, 80, [](QPainter &p) {
        QLinearGradient g(0, 0, 160, 0);
        // Dark at both ends, fading to clear over the outer quarters and clear across the middle
        // half, from 0.25 to 0.75.
        g.setColorAt(0, QColor(0, 0, 0, 200));
        g.setColorAt(0.25, QColor(0, 0, 0, 0));
        g.setColorAt(0.75, QColor(0, 0, 0, 0));
        g.setColorAt(1, QColor(0, 0, 0, 200));
        p.fillRect(QRect(0, 0, 160, 80), g);
    });
}

// The canvas is opaque RGB32 and is not cleared first, so each draw callback must cover every
// pixel itself. Every pattern here starts with a full fillRect except Noisy, which sets each
// pixel. Files are saved as name.png with no @2x suffix.
void pattern(const QString &name, int size, const std::function<void(QPainter &, int)> &draw)
{
    QImage image(size, size, QImage::Format_RGB32);
    QPainter p(&image);
    draw(p, size);
    p.end();
    save(image, name + ".png");
}

void drawBackgrounds()
{
    // The fixed seed makes the random patterns come out the same on every run. Noisy and
    // TexturedPaper draw from this one generator in order, so any change to how many values Noisy
    // uses shifts the points of TexturedPaper.
    QRandomGenerator random(42);
    pattern("TinyGrid", 8, [](QPainter &p, int s) {
        p.fillRect(0, 0, s, s, QColor(236, 236, 236));
        p.setPen(QColor(222, 222, 222));
        p.drawLine(0, 0, s, 0);
        p.drawLine(0, 0, 0, s);
    });
    pattern("WhiteCarbonFiber", 8, [](QPainter &p, int s) {
        p.fillRect(0, 0, s, s, QColor(240, 240, 240));
        p.fillRect(0, 0, 4, 4, QColor(228, 228, 228));
        p.fillRect(4, 4, 4, 4, QColor(228, 228, 228));
        // The squares are fixed at 4 pixels, so this checkerboard only lines up at size 8 and
        // ignores s.
        Q_UNUSED(s)
    });
    pattern("DiamondUpholstery", 24, [](QPainter &p, int s) {
        p.fillRect(0, 0, s, s, QColor(238, 236, 232));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QColor(220, 216, 210));
        p.drawPolygon(QPolygon({ { 12, 0 }, { 24, 12 }, { 12, 24 }, { 0, 12 } }));
    });
    pattern("FabricPlaid", 16, [](QPainter &p, int s) {
        p.fillRect(0, 0, s, s, QColor(240, 238, 236));
        p.fillRect(0, 6, s, 4, QColor(226, 224, 222));
        p.fillRect(6, 0, 4, s, QColor(228, 226, 224));
    });
    pattern("Noisy", 32, [&random](QPainter &p, int s) {
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x) {
                // bounded(12) yields 0 to 11, so each of the 32 by 32 pixels gets a grey from 232
                // to 243.
                const int v = 232 + int(random.bounded(12));
                p.setPen(QColor(v, v, v));
                p.drawPoint(x, y);
            }
    });
    pattern("SubtleStripes", 8, [](QPainter &p, int s) {
        p.fillRect(0, 0, s, s, QColor(240, 240, 240));
        p.setPen(QColor(230, 230, 230));
        // Lines from (i, s) to (i + s, 0) for i of -8, -4, 0 and 4. Starting at -s also covers the
        // upper left corner, and the 4-pixel step divides 8, so the diagonals meet across tile
        // edges.
        for (int i = -s; i < s; i += 4)
            p.drawLine(i, s, i + s, 0);
    });
    pattern("TexturedPaper", 32, [&random](QPainter &p, int s) {
        p.fillRect(0, 0, s, s, QColor(244, 240, 232));
        for (int i = 0; i < 60; ++i) {
            // 60 points at random places, which may repeat. Each is a grey from 226 to 235, warmed
            // by lowering green by 3 and blue by 8.
            const int v = 226 + int(random.bounded(10));
            p.setPen(QColor(v, v - 3, v - 8));
            p.drawPoint(int(random.bounded(s)), int(random.bounded(s)));
        }
    });
    pattern("WhiteBrickWall", 24, [](QPainter &p, int s) {
        p.fillRect(0, 0, s, s, QColor(242, 242, 242));
        p.setPen(QColor(218, 218, 218));
        p.drawLine(0, 0, s, 0);
        // Mortar lines sit at y 0 and 12. The upright joints are at x 0 in the upper course and x
        // 12 in the lower, so the courses are offset by half a brick.
        p.drawLine(0, 12, s, 12);
        p.drawLine(0, 0, 0, 12);
        p.drawLine(12, 12, 12, 24);
    });
}
// The launch images: the first screen's frame in the default theme (the
// navigation bar, the toolbar and the background pattern between them)
// without content, at the phone's and the tablet's window size.
void drawLaunchImages()
{
    // Reads TinyGrid.png back from the output folder, so drawBackgrounds must run before this
    // function, as it does in main.
    const QImage tile(outDir + "/TinyGrid.png");
    const QColor bar(0, 144, 223);
    // The phone size is 375 by 667 and the tablet 1024 by 768, both at scale 1 with no @2x suffix.
    for (const auto &[name, size] : { std::pair { "LaunchPhone", QSize(375, 667) },
             std::pair { "LaunchTablet", QSize(1024, 768) } }) {
        QImage image(size, QImage::Format_RGB32);
        QPainter p(&image);
        // A brush made from an image repeats it across the fill, so the 8-pixel grid tiles the
        // whole frame.
        p.fillRect(image.rect(), QBrush(tile));
        p.fillRect(0, 0, size.width(), 44, bar);
        // Bars of 44 pixels at the top and bottom. On the phone, the bottom one covers y 623 to
        // 667.
        p.fillRect(0, size.height() - 44, size.width(), 44, bar);
        p.end();
        save(image, QString::fromLatin1(name) + ".png");
    }
}
} // namespace

int main(int argc, char **argv)
{
    // A QGuiApplication must exist before fonts and text can be used, as letters does. The
    // offscreen platform lets the tool run without a display.
    QGuiApplication app(argc, argv);
    outDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/images");
    // Creates the folder and any missing parents, so a fresh checkout can write straight into it.
    QDir().mkpath(outDir);
    // The order matters twice: drawWindowsIcons after drawIcons leaves its own groupsBlack picture
    // in place, and drawBackgrounds before drawLaunchImages writes the TinyGrid tile that the
    // launch images read.
    drawIcons();
    drawWindowsIcons();
    drawBars();
    drawBackgrounds();
    drawLaunchImages();
    return 0;
}
