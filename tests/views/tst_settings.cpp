// The settings form, driven as a user would: typed values, chosen themes,
// Save and Defaults, read back through Preferences; a saved theme on the
// screens already open; the debug log mailed through the composer screen.
#include "support/Waits.h"

#include "app/ModuleRegistration.h"
#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "support/WindowFixture.h"

#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "app/ViewScenes.h"
#include "core/Preferences.h"
#include "core/Theme.h"
#include "core/UIColor.h"
#include "core/ViewTag.h"
#include "platform/AlertCenter.h"
#include "platform/AppSettings.h"
#include "platform/DebugHelper.h"
#include "platform/MailComposer.h"
#include "platform/Timing.h"
#include "screens/BaseDataController.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "screens/ScreenIdentifiers.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MailHelper.h"
#include "views/forms/FormSwitch.h"
#include "views/forms/FormTableView.h"
#include "views/forms/PreferencesDetailViewController.h"
#include "views/grids/MainCollectionViewController.h"
#include "views/grids/RowViewContoller.h"
#include "views/grids/SearchBar.h"
#include "views/navigation/ModalPresenter.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/Storyboard.h"
#include "views/viewers/MailComposeViewController.h"
#include "views/widgets/ImageButton.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>

// Each test slot runs between init and cleanup, so it starts with a renewed app root, a new
// delegate that has finished launching and no window. m_window is created inside the test by
// showMainWindow. Helpers declared above the private slots section are not run as tests by QtTest.
class TestSettings : public QObject
{
    Q_OBJECT

    // The home menu (nine tiles) opened over the first screen, as a segue
    // opens it.
    MainCollectionViewController *openHome()
    {
        // The top of the stack is cast without a null check, so showMainWindow must already have
        // left a MainCollectionViewController on top.
        NavigationController *navigation = m_window->navigationController();
        auto *from = qobject_cast<MainCollectionViewController *>(navigation->topViewController());
        auto *home = qobject_cast<MainCollectionViewController *>(
            Storyboard::instantiateViewControllerWithIdentifier(
                QStringLiteral("MainCollectionViewController")));
        // The parent node is built from the calling screen before GetScreen reads it through the
        // raw pointer. Ownership moves into home only afterwards, so node.get() stays valid during
        // the call.
        std::unique_ptr<Parent> node = from->createParent();
        home->setScreen(m_delegate->GetScreen(SCREEN_HOME, node.get()));
        home->setParentNode(std::move(node));
        home->setCallingViewController(from);
        // Pushed without animation, so home is the top screen at once and the next lookup of
        // topViewController finds it without waiting.
        navigation->push(home, false);
        return home;
    }

    // The settings form for the shared preferences, as the Settings menu
    // opens it: pushed on a phone, in a popover on a tablet.
    PreferencesDetailViewController *openSettings(MainCollectionViewController *screen)
    {
        // The form edits the delegate's live Preferences object, passed as a QObject in a
        // QVariant. Whether it is pushed or shown in a popover depends on showDetailForm and on
        // the device size the window was created with.
        return showDetailForm<PreferencesDetailViewController>(
            screen, QVariant::fromValue<QObject *>(m_delegate->currentPreferences()));
    }

    static QLineEdit *field(QuickDetailViewController *form, const QString &key)
    {
        return formField(form, key);
    }

    static QComboBox *list(QuickDetailViewController *form, const QString &key)
    {
        return formList(form, key);
    }

    static FormSwitch *toggle(QuickDetailViewController *form, const QString &key)
    {
        // The lookup goes through the form's table by key. qobject_cast gives null when the key
        // has no control or the control is not a FormSwitch, and setSwitch then fails on its
        // QVERIFY.
        return qobject_cast<FormSwitch *>(form->tableView()->controlForKey(key));
    }

    // Replaces the whole text as a user would: focus, select all, Delete, then each character as a
    // key event, so empty text leaves the field empty. A failing QVERIFY here returns only from
    // this helper; the calling test goes on but is already marked failed.
    static void typeInto(QLineEdit *field, const QString &text)
    {
        QVERIFY(field);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    static void choose(QComboBox *list, const QString &item)
    {
        QVERIFY(list);
        // findText matches exactly and case-sensitively by default. On a miss, the item name is
        // printed in the failure message.
        QVERIFY2(list->findText(item) >= 0, qPrintable(item));
        list->setCurrentIndex(list->findText(item));
    }

    static void setSwitch(FormSwitch *control, bool on)
    {
        QVERIFY(control);
        // Clicks only when the state differs, so asking for the current state does nothing. The
        // compare then proves one click flipped the switch.
        if (control->isChecked() != on)
            QTest::mouseClick(control, Qt::LeftButton);
        QCOMPARE(control->isChecked(), on);
    }

    static QPushButton *button(QuickDetailViewController *form, const QString &title)
    {
        // Buttons are matched by accessible name, not visible text, across every descendant of the
        // form's view. The first match wins, and null lets a test assert that a button is absent.
        for (QPushButton *button : form->view()->findChildren<QPushButton *>()) {
            if (button->accessibleName() == title)
                return button;
        }
        return nullptr;
    }

    static void click(QuickDetailViewController *form, const QString &title)
    {
        QPushButton *target = button(form, title);
        QVERIFY2(target, qPrintable(title));
        QTest::mouseClick(target, Qt::LeftButton);
    }

    static QStringList alertMessages(const QString &title)
    {
        QStringList messages;
        // Only alerts visible right now are collected, filtered by exact title. Tests compare the
        // whole list, so a second alert with the same title fails them.
        for (Alert *alert : AlertCenter::instance()->visibleAlerts()) {
            if (alert->title == title)
                messages.append(alert->message);
        }
        return messages;
    }

    static QList<QAction *> imageButtons(const QList<QAction *> &items)
    {
        QList<QAction *> buttons;
        for (QAction *item : items) {
            // Keeps only the actions that are ImageButton objects and drops any other toolbar
            // items.
            if (qobject_cast<ImageButton *>(item))
                buttons.append(item);
        }
        return buttons;
    }

    // True when some pixel of the picture has the colour.
    static bool shows(const QImage &picture, const QColor &colour)
    {
        // Compares each packed pixel with colour.rgb(), which is fully opaque. A blended or
        // antialiased pixel does not match, so at least one pixel must have exactly this colour.
        // An empty image gives false.
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y) == colour.rgb())
                    return true;
            }
        }
        return false;
    }

    MailComposeViewController *composerOnShow()
    {
        // Null when no modal is presented or its top screen is not a composer.
        NavigationController *shown = ModalPresenter::presented();
        return shown ? qobject_cast<MailComposeViewController *>(shown->topViewController())
                     : nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp(QStringLiteral("tst_settings")));
        Timing::setScale(0);
        registerViewClasses();
        registerViewScenes();
        registerModules();
        MailComposer::setCanSendMailOverride(true);
        // The opener records every URL it is given and answers with m_mailProgramTakes, so each
        // test decides whether handing the mail over succeeds. It captures this, which lives for
        // the whole run.
        MailComposer::setOpener([this](const QUrl &url) {
            m_opened.append(url);
            return m_mailProgramTakes;
        });
    }

    void init()
    {
        // The root is renewed and the outbox pointed into it before the delegate is created, so
        // the delegate launches against this test's root.
        QVERIFY(m_appRoot.renew());
        MailComposer::setOutboxFolder(m_appRoot.filePath(QStringLiteral("outbox")));
        m_opened.clear();
        // Reset for every test because debugLogMailed changes it per row.
        m_mailProgramTakes = true;
        m_delegate = std::make_unique<OstradaAppDelegate>();
        // Tests read currentPreferences right away, so launching must have succeeded first.
        QVERIFY(m_delegate->didFinishLaunching());
    }

    void cleanup()
    {
        // The hook is cleared and alerts dismissed first. Then the window is destroyed and
        // deferred deletes are flushed, so widgets queued with deleteLater are gone while the
        // delegate still exists.
        MailComposer::setPresenter(nullptr);
        AlertCenter::instance()->dismissAll();
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_delegate.reset();
    }

    void formShowsThePreferences()
    {
        Preferences *preferences = m_delegate->currentPreferences();
        preferences->setImagetheme(QStringLiteral("Green"));
        // "Default" stands for the image theme, and is shown and saved as it.
        preferences->setBartheme(QStringLiteral("Default"));
        preferences->setListenerPort(4000);
        showMainWindow(m_window, false);
        PreferencesDetailViewController *form = openSettings(openHome());
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("Preferences"));
        // The background is not set here, so TinyGrid is what the renewed root holds at start.
        QCOMPARE(list(form, "background")->currentText(), QStringLiteral("TinyGrid"));
        QCOMPARE(list(form, "imagetheme")->currentText(), QStringLiteral("Green"));
        QCOMPARE(list(form, "bartheme")->currentText(), QStringLiteral("Green"));
        QCOMPARE(list(form, "bartheme")->itemText(0), QStringLiteral("White"));
        QCOMPARE(list(form, "bartheme")->count(), 16);
        QCOMPARE(field(form, "listenerPort")->text(), QStringLiteral("4000"));
        QCOMPARE(field(form, "tiles")->text(), QString::number(preferences->tiles()));
        QVERIFY(toggle(form, "sslvalidation")->isChecked());
        QVERIFY(toggle(form, "ioslanguage")->isChecked());
        QVERIFY(!toggle(form, "debug")->isChecked());
        // The mail button only while the debug log is on.
        QVERIFY(!button(form, LocalizedStrings::EmailDebugInfo()));
        QVERIFY(button(form, QStringLiteral("Defaults")));
        // The size follows the debug preference at once, without reopening the form: 800 with
        // debug off, 850 with it on. Debug is switched back off before saving.
        QCOMPARE(form->popupContentSize(), QSizeF(600, 800));
        preferences->setDebug(true);
        QCOMPARE(form->popupContentSize(), QSizeF(600, 850));
        preferences->setDebug(false);

        click(form, LocalizedStrings::Save());
        QTRY_COMPARE(alertMessages("Information"), QStringList { "Preferences updated." });
        // Read back as "Green", not "Default", so the shown substitute is what Save writes.
        QCOMPARE(AppSettings().value("bartheme").toString(), QStringLiteral("Green"));
        QCOMPARE(preferences->listenerPort(), 4000);
    }

    // In these rows, an empty tiles field and a negative rows value are refused, and zero for both
    // is accepted. The port is accepted from 1 to 65535 only: 0, 65536, -80 and empty are all
    // refused.
    void saveChecksAndStores_data()
    {
        QTest::addColumn<QString>("tiles");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("typical") << "12"
                                 << "20"
                                 << "8080" << true;
        QTest::newRow("zero page sizes") << "0"
                                         << "0"
                                         << "1" << true;
        QTest::newRow("highest port") << "5"
                                      << "5"
                                      << "65535" << true;
        QTest::newRow("tiles empty") << ""
                                     << "20"
                                     << "8080" << false;
        QTest::newRow("rows negative") << "12"
                                       << "-1"
                                       << "8080" << false;
        QTest::newRow("port zero") << "12"
                                   << "20"
                                   << "0" << false;
        QTest::newRow("port too high") << "12"
                                       << "20"
                                       << "65536" << false;
        QTest::newRow("port negative") << "12"
                                       << "20"
                                       << "-80" << false;
        QTest::newRow("port empty") << "12"
                                    << "20"
                                    << "" << false;
    }

    void saveChecksAndStores()
    {
        QFETCH(QString, tiles);
        QFETCH(QString, rows);
        QFETCH(QString, port);
        QFETCH(bool, accepted);
        Preferences *preferences = m_delegate->currentPreferences();
        // Both are switched on before the form opens. An accepted save turns them off because they
        // have no element, while a refused save leaves them on.
        preferences->setStatusbar(true);
        preferences->setGradient(true);
        const int tilesBefore = preferences->tiles();
        const int rowsBefore = preferences->rows();
        showMainWindow(m_window, false);
        PreferencesDetailViewController *form = openSettings(openHome());
        QVERIFY(form);
        typeInto(field(form, "tiles"), tiles);
        typeInto(field(form, "rows"), rows);
        typeInto(field(form, "listenerPort"), port);
        // The same background and switch changes go with every row, so a refused save can be seen
        // to store none of them.
        choose(list(form, "background"), QStringLiteral("Noisy"));
        setSwitch(toggle(form, "sslvalidation"), false);
        setSwitch(toggle(form, "autofitfont"), false);
        click(form, LocalizedStrings::Save());

        NavigationController *navigation = m_window->navigationController();
        if (!accepted) {
            QTRY_COMPARE(alertMessages("Information"), QStringList { "Please enter valid data." });
            // On refusal the form stays on top and nothing is written. The port stays 12345, the
            // value the defaults test also restores.
            QCOMPARE(navigation->topViewController(), form);
            QCOMPARE(preferences->tiles(), tilesBefore);
            QCOMPARE(preferences->rows(), rowsBefore);
            QCOMPARE(preferences->listenerPort(), 12345);
            QCOMPARE(preferences->background(), QStringLiteral("TinyGrid"));
            QVERIFY(preferences->sslvalidation());
            QVERIFY(preferences->statusbar());
            return;
        }
        QTRY_COMPARE(alertMessages("Information"), QStringList { "Preferences updated." });
        // On acceptance the form leaves the top; QTRY waits for that.
        QTRY_VERIFY(navigation->topViewController() != form);
        // toInt of the typed text: "0" gives 0, and "65535" fits an int unchanged.
        QCOMPARE(preferences->tiles(), tiles.toInt());
        QCOMPARE(preferences->rows(), rows.toInt());
        QCOMPARE(preferences->listenerPort(), port.toInt());
        QCOMPARE(preferences->background(), QStringLiteral("Noisy"));
        QVERIFY(!preferences->sslvalidation());
        QVERIFY(!preferences->autofitfont());
        // Keys without an element are saved as off.
        QVERIFY(!preferences->statusbar());
        QVERIFY(!preferences->gradient());
        // Read straight from AppSettings: this key, too, is stored as off after the save.
        QVERIFY(!AppSettings().value("disablebuttonborder").toBool());
    }

    // Defaults writes the default values into Preferences at once, with no Save. The tablet window
    // makes the form a popover. The red theme loaded beforehand is still current afterwards.
    void defaultsRestoreTheStoredValues()
    {
        Preferences *preferences = m_delegate->currentPreferences();
        preferences->setFirstlaunch(false);
        preferences->setListenerPort(4000);
        preferences->setImagetheme(QStringLiteral("Red"));
        preferences->setTiles(3);
        Theme::reloadStyle();
        showMainWindow(m_window, true);
        PreferencesDetailViewController *form = openSettings(openHome());
        QVERIFY(form);
        QVERIFY(form->isShownInPopover());
        // The typed 7 does not survive: after Defaults the field shows whatever rows Preferences
        // now holds, so unsaved edits in the form are overwritten.
        typeInto(field(form, "rows"), QStringLiteral("7"));
        click(form, QStringLiteral("Defaults"));
        // Stored at once, and the form shows them.
        QCOMPARE(preferences->listenerPort(), 12345);
        QCOMPARE(preferences->imagetheme(), QStringLiteral("Blue"));
        QCOMPARE(preferences->tiles(), Preferences::defaultValues().value("tiles").toInt());
        // firstlaunch keeps the false set above, so Defaults leaves that key alone.
        QVERIFY(!preferences->firstlaunch());
        QCOMPARE(field(form, "listenerPort")->text(), QStringLiteral("12345"));
        QCOMPARE(list(form, "imagetheme")->currentText(), QStringLiteral("Blue"));
        QCOMPARE(field(form, "rows")->text(), QString::number(preferences->rows()));
        // The look is not rebuilt until the next save.
        QCOMPARE(Theme::current()->imageColor(), UIColor::ThemeRed());
    }

    // With the device-language switch off, only "en" is stored. With it on, the key is removed
    // altogether. Either way the "de" stored first is gone.
    void languageForTheNextStart_data()
    {
        QTest::addColumn<bool>("deviceLanguage");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("English") << false << QStringList { "en" };
        QTest::newRow("device language") << true << QStringList();
    }

    void languageForTheNextStart()
    {
        QFETCH(bool, deviceLanguage);
        QFETCH(QStringList, stored);
        // "de" is stored first so each row can show the list being replaced or removed, not merely
        // never written.
        AppSettings().setValue(Preferences::AppleLanguagesKey, QStringList { "de" });
        showMainWindow(m_window, false);
        PreferencesDetailViewController *form = openSettings(openHome());
        QVERIFY(form);
        setSwitch(toggle(form, "ioslanguage"), deviceLanguage);
        click(form, LocalizedStrings::Save());
        QTRY_COMPARE(alertMessages("Information"), QStringList { "Preferences updated." });
        QCOMPARE(m_delegate->currentPreferences()->ioslanguage(), deviceLanguage);
        // In the device-language row the key is absent and appleLanguages gives an empty list.
        QCOMPARE(Preferences::appleLanguages(), stored);
        QCOMPARE(AppSettings().contains(Preferences::AppleLanguagesKey), !deviceLanguage);
    }

    // A saved theme reaches the open grid screen at once: its navigation
    // bar, search bar, toolbar buttons and tiles.
    void savedThemeRestylesOpenScreens_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::newRow("phone") << false;
        QTest::newRow("tablet") << true;
    }

    void savedThemeRestylesOpenScreens()
    {
        QFETCH(bool, tablet);
        const QString device = tablet ? QStringLiteral("tablet") : QStringLiteral("phone");
        showMainWindow(m_window, tablet);
        MainCollectionViewController *home = openHome();
        // Waits for the nine tiles before anything is recorded or pictured.
        QTRY_COMPARE(home->grid()->model()->rowCount(), 9);
        NavigationController *navigation = m_window->navigationController();
        QTRY_VERIFY(!imageButtons(home->toolbarItems()).isEmpty());
        const QList<QAction *> buttonsBefore = imageButtons(home->toolbarItems());
        // Kept only to compare identity after the save; it is never dereferenced, since the old
        // presenter may be gone.
        const RowViewContoller *presenterBefore = home->presenter();
        QCOMPARE(
            navigation->navigationBar()->palette().color(QPalette::Window), UIColor::ThemeBlue());
        // Lets pending layout and paint events run, so the saved picture shows the current state.
        QCoreApplication::processEvents();
        QVERIFY(savePicture(m_window.get(), QStringLiteral("theme-before-%1.png").arg(device)));

        PreferencesDetailViewController *form = openSettings(home);
        QVERIFY(form);
        choose(list(form, "bartheme"), QStringLiteral("White"));
        choose(list(form, "imagetheme"), QStringLiteral("Purple"));
        choose(list(form, "background"), QStringLiteral("WhiteBrickWall"));
        click(form, LocalizedStrings::Save());
        QTRY_COMPARE(alertMessages("Information"), QStringList { "Preferences updated." });
        // Waits until the form has gone and home is on top again. The alerts are then dismissed so
        // they do not cover the next picture.
        QTRY_COMPARE(navigation->topViewController(), home);
        AlertCenter::instance()->dismissAll();
        QCoreApplication::processEvents();

        // The theme itself, rebuilt in place.
        const Theme *theme = Theme::current();
        // The toolbar colour follows the White bar theme, and the button title colour follows the
        // Purple image theme.
        QCOMPARE(theme->toolbarColor(), UIColor::ThemeWhite());
        QCOMPARE(theme->buttonTitleColor(), UIColor::ThemePurple());
        // The bars of the stack.
        QCOMPARE(
            navigation->navigationBar()->palette().color(QPalette::Window), UIColor::ThemeWhite());
        QCOMPARE(navigation->titleLabel()->palette().color(QPalette::WindowText),
            UIColor::ThemePurple());
        QCOMPARE(navigation->toolbar()->palette().color(QPalette::Window), UIColor::ThemeWhite());
        QCOMPARE(home->searchBar()->palette().color(QPalette::Window), UIColor::ThemeWhite());
        QVERIFY(!navigation->isToolbarHidden());
        // New buttons, drawn in the new button colour.
        const QList<QAction *> buttonsAfter = imageButtons(home->toolbarItems());
        // The count is the same, but none of the old QAction objects remain, so the toolbar
        // buttons were recreated rather than recoloured.
        QCOMPARE(buttonsAfter.size(), buttonsBefore.size());
        for (QAction *button : buttonsAfter)
            QVERIFY(!buttonsBefore.contains(button));
        // widgetForAction gives the tool button the toolbar made for the action. Grabbing it
        // paints it into an image, which is searched for an exact purple pixel.
        QWidget *firstButton = navigation->toolbar()->widgetForAction(buttonsAfter.first());
        QVERIFY(firstButton);
        QVERIFY(shows(firstButton->grab().toImage(), UIColor::ThemePurple()));
        // A new presenter, whose tiles draw their icons in the image colour.
        QVERIFY(home->presenter() != presenterBefore);
        // The new presenter fills the grid again, so the test waits for nine rows before grabbing.
        QTRY_COMPARE(home->grid()->model()->rowCount(), 9);
        QAbstractItemView *grid = home->grid();
        // The first tile's rectangle in viewport coordinates. Grabbing only that part checks that
        // this tile's icon is purple.
        const QRect tile = grid->visualRect(grid->model()->index(0, 0));
        QVERIFY(shows(grid->viewport()->grab(tile).toImage(), UIColor::ThemePurple()));
        // The screen below took it too.
        auto *first
            = qobject_cast<MainCollectionViewController *>(navigation->rootViewController());
        // The root screen lies under home, yet its search bar changed too, so the restyling
        // reaches screens that are not on top.
        QCOMPARE(first->searchBar()->palette().color(QPalette::Window), UIColor::ThemeWhite());
        QCoreApplication::processEvents();
        QVERIFY(savePicture(m_window.get(), QStringLiteral("theme-after-%1.png").arg(device)));
    }

    // The debug log goes with a mail written on the composer screen, and is
    // deleted only when the mail was sent.
    void debugLogMailed_data()
    {
        QTest::addColumn<bool>("send");
        QTest::addColumn<bool>("mailProgramTakes");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("sent") << true << true << true;
        QTest::newRow("cancelled") << false << true << false;
        QTest::newRow("failed") << true << false << false;
    }

    void debugLogMailed()
    {
        QFETCH(bool, send);
        QFETCH(bool, mailProgramTakes);
        QFETCH(bool, deleted);
        // Whether the opener succeeds, set per row before anything can call it.
        m_mailProgramTakes = mailProgramTakes;
        // Installed before the click; the composer is then expected as the top screen of the
        // presented modal.
        MailComposeViewController::install();
        m_delegate->currentPreferences()->setDebug(true);
        const QString log = DebugHelper::singleton()->logFile();
        {
            QFile file(log);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("10:42 the bridge answered 200\n");
        }
        showMainWindow(m_window, true);
        PreferencesDetailViewController *form = openSettings(openHome());
        QVERIFY(form);
        // With debug on, the tablet popover here is 600 by 600.
        QCOMPARE(form->popupContentSize(), QSizeF(600, 600));
        click(form, LocalizedStrings::EmailDebugInfo());

        MailComposeViewController *composer = composerOnShow();
        QVERIFY(composer);
        QCOMPARE(composer->toField()->text(), PreferencesDetailViewController::supportAddress());
        QCOMPARE(composer->subjectField()->text(), QStringLiteral("Debug Info"));
        // Exactly one attachment, listed as debug.log, carrying the bytes written above as
        // text/plain.
        QCOMPARE(composer->attachmentLines().size(), 1);
        QVERIFY(composer->attachmentLines().first().startsWith("debug.log"));
        QCOMPARE(composer->composer()->attachments().first().data,
            QByteArray("10:42 the bridge answered 200\n"));
        QCOMPARE(
            composer->composer()->attachments().first().mimeType, QStringLiteral("text/plain"));
        QVERIFY(composer->cancelItem()->isEnabled());

        (send ? composer->sendItem() : composer->cancelItem())->trigger();
        // The composer closes whatever the result.
        QTRY_VERIFY(!ModalPresenter::presented());
        // The log is deleted only in the sent row: cancelling, or an opener that returns false,
        // keeps it.
        QCOMPARE(QFile::exists(log), !deleted);
        // The opener is called once for Send, whether or not it succeeds, and never for Cancel.
        QCOMPARE(m_opened.size(), send ? 1 : 0);
        if (send) {
            const QByteArray message = MailComposer::lastComposedMessage();
            // The attachment travels as base64 under its file name. The 30-byte line encodes to 40
            // characters, short enough to appear unbroken in the message.
            QVERIFY(message.contains("filename=\"debug.log\""));
            QVERIFY(message.contains(QByteArray("10:42 the bridge answered 200\n").toBase64()));
        }
        // One Error alert is expected only when Send was pressed and the opener refused.
        if (send && !mailProgramTakes)
            QTRY_COMPARE(alertMessages("Error").size(), 1);
    }

    void composerScreenLooksThemed()
    {
        MailComposeViewController::install();
        showMainWindow(m_window, false);
        // The composer opens straight from MailHelper, with no settings form.
        QVERIFY(MailHelper::sendEmailTo(QStringLiteral("ops@example.org"),
            QStringLiteral("Nightly"), QStringLiteral("All green."), nullptr));
        MailComposeViewController *composer = composerOnShow();
        QVERIFY(composer);
        NavigationController *bar = composer->navigationController();
        // The composer's own bar takes the current theme's toolbar colour.
        QCOMPARE(bar->navigationBar()->palette().color(QPalette::Window),
            Theme::current()->toolbarColor());
        QCOMPARE(composer->bodyView()->toPlainText(), QStringLiteral("All green."));
        QCOMPARE(composer->toField()->accessibleName(), QStringLiteral("To"));
        // The Cancel item's widget is found in the left bar of the composer's navigation by its
        // accessible name.
        QCOMPARE(bar->leftBar()->widgetForAction(composer->cancelItem())->accessibleName(),
            QStringLiteral("Cancel"));
        QVERIFY(savePicture(m_window.get(), QStringLiteral("mail-composer-phone.png")));
        typeInto(composer->subjectField(), QStringLiteral("Nightly build"));
        composer->sendItem()->trigger();
        QTRY_VERIFY(!ModalPresenter::presented());
        // The typed subject replaces "Nightly" and appears as the Subject header of the composed
        // text.
        QVERIFY(MailComposer::lastComposedMessage().contains("Subject: Nightly build"));
    }

    // A grey bar at 0.9 expects a dark status bar, while 0.8 and 0.3 expect a light one.
    void composerStatusBarFollowsTheBar_data()
    {
        QTest::addColumn<double>("level");
        QTest::addColumn<bool>("light");
        QTest::newRow("luminance 0.9") << 0.9 << false;
        QTest::newRow("luminance 0.8") << 0.8 << true;
        QTest::newRow("luminance 0.3") << 0.3 << true;
    }

    void composerStatusBarFollowsTheBar()
    {
        QFETCH(double, level);
        QFETCH(bool, light);
        // Equal channels make a neutral grey, so its luminance equals level under any channel
        // weighting that sums to one.
        const QColor grey = QColor::fromRgbF(float(level), float(level), float(level));
        QCOMPARE(MailComposeViewController::prefersLightStatusBar(grey), light);
    }

private:
    // The root for this test run's files, renewed in init.
    FreshAppRoot m_appRoot;
    // Recreated in init and reset last in cleanup, after the window.
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    // Filled by showMainWindow inside each test.
    std::unique_ptr<MainWindow> m_window;
    // URLs handed to the mail opener, cleared in init.
    QList<QUrl> m_opened;
    // The mail opener's answer; init sets it back to true.
    bool m_mailProgramTakes = true;
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
