// Lays out the user guide (resources/guide/OstradaUserGuide.md) as the PDF
// the app shows from its resources (resources/guide/OstradaUserGuide.pdf).
// Run by hand from the project folder after changing the guide:
//   g++ -std=c++20 -fPIC scripts/make-user-guide.cpp \
//       $(pkg-config --cflags --libs Qt6Gui) -o build/make-user-guide
//   QT_QPA_PLATFORM=offscreen build/make-user-guide resources/guide
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QString folder
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources/guide");
    QFile source(folder + QStringLiteral("/OstradaUserGuide.md"));
    if (!source.open(QIODevice::ReadOnly))
        return 1;

    QPdfWriter writer(folder + QStringLiteral("/OstradaUserGuide.pdf"));
    writer.setTitle(QStringLiteral("Ostrada User Guide"));
    writer.setCreator(QStringLiteral("Ostrada"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    writer.setResolution(96);

    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    document.setDefaultFont(font);
    document.setMarkdown(QString::fromUtf8(source.readAll()));
    document.print(&writer);
    return 0;
}
