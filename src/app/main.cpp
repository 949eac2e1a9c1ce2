#include <QApplication>
#include <QMainWindow>

#include "Preferences.h"
#include "TrelkAppDelegate.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrada"));
    QCoreApplication::setApplicationName(QStringLiteral(OSTRADA_PRODUCT));
    QCoreApplication::setApplicationVersion(QStringLiteral(OSTRADA_VERSION));

    TrelkAppDelegate delegate;
    delegate.setCurrentPreferences(new Preferences);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral(OSTRADA_PRODUCT));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
