#pragma once

#include <QLocale>
#include <QString>

class QTranslator;

// Installs the app's UI-text translation (":/i18n/ostrada_<language>.qm",
// built from resources/translations) into the application. Without a
// translation every text stays its English key. Main thread only.
class TranslationLoader
{
public:
    TranslationLoader() = delete;

    // Follows `locale` (the device language) when `followDeviceLanguage`,
    // otherwise English. Replaces a translation installed earlier. Answers
    // the language whose file was installed, or an empty string when none
    // matched and the English keys serve.
    static QString install(bool followDeviceLanguage, const QLocale &locale = QLocale::system());
    // Removes the installed translation.
    static void uninstall();
};
