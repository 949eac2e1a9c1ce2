#pragma once

#include "views/forms/QuickDetailViewController.h"

#include <QSizeF>
#include <QStringList>
#include <QVariantMap>

// The settings form. Its row is the shared Preferences object, its elements
// bound to the preferences' keys. Save checks the page sizes (tiles and rows
// 0 or more) and the incoming port (1 to 65535), stores every value, pins the
// interface language for the next start ("AppleLanguages"), rebuilds the
// theme and brings it onto every open screen. Defaults restores the stored
// defaults (the look follows at the next save or start). While the debug log
// is on, the log can be mailed; it is deleted once the mail was sent.
//
// Shown like every form (ShowDetail with the preferences as row); owned by
// the navigation stack or popover that shows it. Main thread only, but for
// createForm().
class PreferencesDetailViewController : public QuickDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit PreferencesDetailViewController(QObject *parent = nullptr);

    // The names the choices offer.
    static QStringList backgrounds();
    static QStringList imageThemes();
    // "White", then the image themes.
    static QStringList barThemes();
    // Where the debug log is mailed (setting "supportAddress").
    static QString supportAddress();

    // The form: Style (background, image and bar theme, tiles, rows, autofit
    // font), Others (SSL validation, incoming port, device language, debug,
    // the restart note), Save, Defaults, and "EMail Debug Info" while the
    // debug preference is on as the form is built.
    static std::shared_ptr<FormRoot> createForm();

    // 600 wide; 600 high in landscape, 800 in portrait, 850 in portrait
    // while debug is on.
    QSizeF popupContentSize() override;

    Q_INVOKABLE bool Save(const QVariantMap &values);
    Q_INVOKABLE void onDefaults(QObject *sender);
    Q_INVOKABLE void onEmail(QObject *sender);
    Q_INVOKABLE void onHelp(QObject *sender);

    // A sent mail (and only a sent one) takes the debug log with it.
    void mailComposeControllerDidFinishWithResult(
        MailComposer *controller, MailComposeResult result, const Error &error) override;

private:
    Preferences *preferences() const;
};
