/*
 * Keeps at most one translator on the application. The old one is removed first, so a failed load
 * leaves no translation installed. The language is the device locale or English.
 */
#include "core/TranslationLoader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

namespace {
QTranslator *installed = nullptr;
}

QString TranslationLoader::install(bool followDeviceLanguage, const QLocale &locale)
{
    uninstall();
    auto *app = QCoreApplication::instance();
    if (!app)
        return QString();
    const QLocale chosen = followDeviceLanguage ? locale : QLocale(QLocale::English);
    auto translator = std::make_unique<QTranslator>(app);
    if (!translator->load(chosen, QStringLiteral("ostrada"), QStringLiteral("_"),
                          QStringLiteral(":/i18n")))
        return QString();
    // Drops the eight characters of "ostrada_", so ostrada_de.qm gives "de".
    const QString language = QFileInfo(translator->filePath()).completeBaseName().mid(8);
    QCoreApplication::installTranslator(translator.get());
    // The pointer kept here is what uninstall() removes and deletes.
    installed = translator.release();
    return language;
}

void TranslationLoader::uninstall()
{
    if (!installed)
        return;
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
}
