/*
 * Builds and runs the settings form. The class side lists the choice names and assembles the
 * sections. The controller side edits whichever Preferences object is bound as the form's row, or
 * else the application delegate's current preferences. Save checks the three number fields before
 * touching anything, then writes every value, pins or frees the interface language in the app
 * settings and reloads the theme. Defaults resets the preferences and rebinds the form. The debug
 * log can be mailed, and it is deleted once the composer reports the mail sent.
 */
#include "views/forms/PreferencesDetailViewController.h"

#include "core/Preferences.h"
#include "core/Theme.h"
#include "core/TrelkAppDelegate.h"
#include "platform/AppSettings.h"
#include "platform/DebugHelper.h"
#include "platform/Error.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MailHelper.h"
#include "utilities/MessageHelper.h"
#include "views/forms/FormBinding.h"

#include <limits>

namespace {

// A whole number from a number entry within [low, high], or nothing.
std::optional<int> wholeNumber(
    const QVariantMap &values, const QString &key, qlonglong low, qlonglong high)
{
    // A missing key or a null entry answers nothing, and Save treats that as invalid input.
    const QVariant value = values.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    // The conversion must succeed and the result must lie within the bounds before narrowing. With
    // the port bounds 1 and 65535, the values 0 and 70000 answer nothing while 8080 answers 8080.
    // Every caller here passes a high of at most INT_MAX, so the int cast keeps the value.
    const qlonglong number = value.toLongLong(&ok);
    if (!ok || number < low || number > high)
        return std::nullopt;
    return int(number);
}

} // namespace

PreferencesDetailViewController::PreferencesDetailViewController(QObject *parent)
    : QuickDetailViewController(parent)
{
}

QStringList PreferencesDetailViewController::backgrounds()
{
    // These are in display order. The radio element offers exactly these names, and Save stores
    // whichever one is chosen.
    return { QStringLiteral("TinyGrid"), QStringLiteral("WhiteCarbonFiber"),
        QStringLiteral("DiamondUpholstery"), QStringLiteral("FabricPlaid"),
        QStringLiteral("Noisy"), QStringLiteral("SubtleStripes"), QStringLiteral("TexturedPaper"),
        QStringLiteral("WhiteBrickWall") };
}

QStringList PreferencesDetailViewController::imageThemes()
{
    return { QStringLiteral("DarkGrey"), QStringLiteral("LightGrey"), QStringLiteral("Blue"),
        QStringLiteral("Red"), QStringLiteral("RubyRed"), QStringLiteral("Green"),
        QStringLiteral("NeonPurple"), QStringLiteral("MossGreen"), QStringLiteral("Purple"),
        QStringLiteral("Magenta"), QStringLiteral("Teal"), QStringLiteral("Lime"),
        QStringLiteral("Brown"), QStringLiteral("Pink"), QStringLiteral("Orange") };
}

QStringList PreferencesDetailViewController::barThemes()
{
    // White comes first, so every image theme name is also a valid bar theme.
    return QStringList { QStringLiteral("White") } + imageThemes();
}

QString PreferencesDetailViewController::supportAddress()
{
    const QVariant stored = AppSettings().value(QStringLiteral("supportAddress"));
    // A stored supportAddress setting wins; otherwise the built-in address is used.
    return stored.isValid() ? stored.toString() : QStringLiteral("support@ostrada.example");
}

std::shared_ptr<FormRoot> PreferencesDetailViewController::createForm()
{
    auto root = std::make_shared<FormRoot>();
    root->setGrouped(true);
    // controllerForRoot looks this name up in the class registry to make the controller for the
    // root, so it must be this class's registered name.
    root->setControllerName(QStringLiteral("PreferencesDetailViewController"));
    root->setTitle(LocalizedStrings::Preferences());

    FormSection *style = root->addSection(LocalizedStrings::Style());
    style->addElement(FormElement::radio(
        LocalizedStrings::Background(), backgrounds(), QStringLiteral("background")));
    style->addElement(FormElement::radio(
        LocalizedStrings::ImageTheme(), imageThemes(), QStringLiteral("imagetheme")));
    style->addElement(
        FormElement::radio(LocalizedStrings::BarTheme(), barThemes(), QStringLiteral("bartheme")));
    // Tiles and rows are plain number elements; only Save enforces their range.
    style->addElement(FormElement::number(LocalizedStrings::Tiles(), QStringLiteral("tiles")));
    style->addElement(FormElement::number(LocalizedStrings::Rows(), QStringLiteral("rows")));
    style->addElement(FormElement::boolean(
        LocalizedStrings::AutofitFont(), QStringLiteral("autofitfont"), true));

    FormSection *others = root->addSection(LocalizedStrings::Others());
    others->addElement(FormElement::boolean(
        LocalizedStrings::SSLValidation(), QStringLiteral("sslvalidation"), true));
    others->addElement(
        FormElement::number(LocalizedStrings::IncomeingPort(), QStringLiteral("listenerPort")));
    others->addElement(
        FormElement::boolean(LocalizedStrings::Language(), QStringLiteral("ioslanguage"), true));
    others->addElement(
        FormElement::boolean(LocalizedStrings::Debug(), QStringLiteral("debug"), false));
    // The asterisk matches the language switch's: it changes at the next start.
    others->addElement(FormElement::label(QStringLiteral("*%1").arg(LocalizedStrings::Restart())));

    root->addSection()->addElement(
        FormElement::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    root->addSection()->addElement(
        FormElement::button(LocalizedStrings::Defaults(), QStringLiteral("onDefaults:")));
    // This reads a Preferences made here rather than the bound row, so the mail button follows the
    // debug setting as it was when the form was built. Switching debug on shows the button only on
    // a form built later.
    if (Preferences().debug()) {
        root->addSection()->addElement(
            FormElement::button(LocalizedStrings::EmailDebugInfo(), QStringLiteral("onEmail:")));
    }
    return root;
}

QSizeF PreferencesDetailViewController::popupContentSize()
{
    // Landscape always gets 600 by 600. In portrait the height is 850 rather than 800 while debug
    // is on, and 800 when no preferences object can be found.
    if (!DeviceHelper::isPortrait())
        return { 600, 600 };
    const Preferences *settings = preferences();
    return { 600, settings && settings->debug() ? 850.0 : 800.0 };
}

Preferences *PreferencesDetailViewController::preferences() const
{
    // The bound row wins when it is a Preferences object. Otherwise the delegate's current
    // preferences are used, or null when there is no delegate; then Save answers false and
    // Defaults does nothing.
    if (auto *shown = qobject_cast<Preferences *>(FormBinding::objectOf(currentRow())))
        return shown;
    TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
    return delegate ? delegate->currentPreferences() : nullptr;
}

bool PreferencesDetailViewController::Save(const QVariantMap &values)
{
    Preferences *settings = preferences();
    if (!settings)
        return false;
    // All three numbers are checked before any setter runs. An invalid entry therefore leaves
    // every preference as it was and keeps the form open.
    const std::optional<int> tiles
        = wholeNumber(values, QStringLiteral("tiles"), 0, std::numeric_limits<int>::max());
    const std::optional<int> rows
        = wholeNumber(values, QStringLiteral("rows"), 0, std::numeric_limits<int>::max());
    // The build-status listener can only listen on a real TCP port.
    const std::optional<int> port = wholeNumber(values, QStringLiteral("listenerPort"), 1, 65535);
    if (!tiles || !rows || !port) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidData(), false);
        return false;
    }
    // Keys without an element in the form have no value: they store NO.
    auto flag = [&](const char *key) { return values.value(QLatin1String(key)).toBool(); };
    // A choice list without a choice (a stored name it does not offer)
    // leaves its preference as it was.
    auto name = [&](const char *key) { return values.value(QLatin1String(key)).toString(); };

    settings->setRows(*rows);
    settings->setTiles(*tiles);
    settings->setSslvalidation(flag("sslvalidation"));
    settings->setStatusbar(flag("statusbar"));
    settings->setListenerPort(*port);
    settings->setAutofitfont(flag("autofitfont"));
    if (!name("imagetheme").isEmpty())
        settings->setImagetheme(name("imagetheme"));
    if (!name("bartheme").isEmpty())
        settings->setBartheme(name("bartheme"));
    if (!name("background").isEmpty())
        settings->setBackground(name("background"));
    // Kept in a local because it also decides the app-settings entry below.
    const bool deviceLanguage = flag("ioslanguage");
    settings->setIoslanguage(deviceLanguage);
    settings->setGradient(flag("gradient"));
    settings->setDebug(flag("debug"));
    settings->setDisablebuttonborder(flag("disablebuttonborder"));

    // Device language removes the languages entry so the system's order applies; otherwise the
    // list is pinned to English alone. sync() writes it out now because the entry is read at the
    // next start.
    AppSettings store;
    if (deviceLanguage)
        store.remove(QString::fromLatin1(Preferences::AppleLanguagesKey));
    else
        store.setValue(QString::fromLatin1(Preferences::AppleLanguagesKey),
            QStringList { QStringLiteral("en") });
    store.sync();

    MessageHelper::ShowMessage(LocalizedStrings::PreferencesUpdated(), false);
    // Rebuilt in place, then brought onto every screen of the stack.
    Theme::reloadStyle();
    return true;
}

void PreferencesDetailViewController::onDefaults(QObject *)
{
    guarded([&] {
        // The reset values are rebound through loadData so the form shows them at once. The theme
        // is not reloaded here.
        Preferences *settings = preferences();
        if (!settings)
            return;
        settings->resetPreferences();
        loadData(QVariant::fromValue<QObject *>(settings));
    });
}

void PreferencesDetailViewController::onEmail(QObject *)
{
    guarded([&] {
        // The log file goes as plain text to supportAddress(), with this form passed to the mail
        // helper.
        MailHelper::sendEmailToWithFile(supportAddress(), LocalizedStrings::DebugInfo(),
            DebugHelper::singleton()->logFile(), this, QStringLiteral("text/plain"));
    });
}

void PreferencesDetailViewController::onHelp(QObject *)
{
    guarded([] { TrelkAppDelegate::openHelp(); });
}

void PreferencesDetailViewController::mailComposeControllerDidFinishWithResult(
    MailComposer *controller, MailComposeResult result, const Error &error)
{
    guarded([&] {
        // A cancelled, saved or failed mail, or one with an error, keeps the log so it can be sent
        // again. The base handler runs after the guard in every case.
        if (result == MailComposeResult::Sent && !error.isValid())
            DebugHelper::singleton()->deleteLogFile();
    });
    QuickDetailViewController::mailComposeControllerDidFinishWithResult(controller, result, error);
}
