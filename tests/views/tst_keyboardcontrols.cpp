/*
 * Checks the bar of Previous, Next, Done and SQL controls that a screen shows while one of its
 * text fields has the keyboard, and the pad of SQL keywords it can open. EditorScreen supplies the
 * fields in walking order and records every move and Done the bar reports, while still passing
 * them to the base class. Each test pushes a fresh screen onto a main window, clicks and types as
 * a user would, then compares the bar's active field, enabled segments, geometry and the host's
 * bottom margin. init relaunches the app delegate before every test and cleanup tears the window
 * down before the delegate.
 */
#include "support/Waits.h"

#include "support/FreshAppRoot.h"
#include "support/TestSupport.h"
#include "support/WindowFixture.h"

#include "app/OstradaAppDelegate.h"
#include "app/ViewRegistration.h"
#include "core/BButton.h"
#include "core/MPSegmentedButton.h"
#include "core/Theme.h"
#include "core/ViewTag.h"
#include "platform/AlertCenter.h"
#include "platform/Paths.h"
#include "platform/Timing.h"
#include "views/navigation/BaseViewController.h"
#include "views/navigation/MainWindow.h"
#include "views/navigation/NavigationController.h"
#include "views/widgets/SqlKeyboardView.h"
#include "views/widgets/ZuvKeyboardControls.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <memory>

// A screen that edits text: three entries, a query editor and a notes
// editor in walking order, and one entry the bar does not serve. The query
// variant asks for the SQL button whenever one of its fields begins
// editing, as a query editor does. Notes what the bar tells it.
class EditorScreen : public BaseViewController
{
    Q_OBJECT
public:
    // `query` picks the variant: only when true does askForSql add the SQL button, and the title
    // tells the two apart in the window.
    explicit EditorScreen(bool query)
        : m_query(query)
    {
        setTitle(query ? QStringLiteral("Query") : QStringLiteral("Edit"));
    }

    // The list order is the walking order the bar follows, so the data rows of
    // walkingMovesTheKeyboard index it from 0 (First) to 4 (Notes); `unserved` is left out so the
    // bar never serves it.
    QList<QWidget *> getTextFields() override { return { first, second, third, editor, notes }; }
    // The base handling runs first, then the query variant asks for the SQL button, which is why
    // clicking into any served field switches the toolbar to QueryTag.
    void textFieldDidBeginEditing(QLineEdit *field) override
    {
        BaseViewController::textFieldDidBeginEditing(field);
        askForSql();
    }
    void textViewDidBeginEditing(QWidget *textView) override
    {
        BaseViewController::textViewDidBeginEditing(textView);
        askForSql();
    }
    // Each move is recorded before the base class moves the keyboard, so a test can count one
    // entry per press and check the last direction and target.
    void keyboardControlsPreviousNextPressed(
        ZuvKeyboardControls *controls, int direction, QWidget *field) override
    {
        moves.append({ direction, field });
        BaseViewController::keyboardControlsPreviousNextPressed(controls, direction, field);
    }
    // Counts Done presses; doneEndsEditing expects exactly one per click.
    void keyboardControlsDonePressed(ZuvKeyboardControls *controls) override
    {
        ++dones;
        BaseViewController::keyboardControlsDonePressed(controls);
    }

    // QPointer fields read as null once their widget is deleted with the view.
    QPointer<QLineEdit> first;
    QPointer<QLineEdit> second;
    QPointer<QLineEdit> third;
    QPointer<QPlainTextEdit> editor;
    QPointer<QTextEdit> notes;
    QPointer<QLineEdit> unserved;
    // Direction is 0 for Previous and 1 for Next, as the walking data rows show; the widget is the
    // field the bar reported.
    QList<QPair<int, QWidget *>> moves;
    int dones = 0;

protected:
    // Builds the view lazily: all fields are children of one root, laid out top to bottom in the
    // order getTextFields returns them, plus the unserved search entry last.
    void loadView() override
    {
        auto *root = new QWidget;
        auto *layout = new QVBoxLayout(root);
        auto entry = [root, layout](const QString &name) {
            auto *field = new QLineEdit(root);
            field->setObjectName(name);
            field->setAccessibleName(name);
            layout->addWidget(field);
            return field;
        };
        first = entry(QStringLiteral("First"));
        second = entry(QStringLiteral("Second"));
        third = entry(QStringLiteral("Third"));
        editor = new QPlainTextEdit(root);
        editor->setAccessibleName(QStringLiteral("Query"));
        // Stretch factor 1 makes the editor take the spare height, so its height is what shrinks
        // when the bar claims a bottom margin and grows back when it leaves.
        layout->addWidget(editor, 1);
        notes = new QTextEdit(root);
        // The notes view accepts only plain text, so the keyword tests can compare its whole
        // document with toPlainText.
        notes->setAcceptRichText(false);
        notes->setAccessibleName(QStringLiteral("Notes"));
        layout->addWidget(notes);
        unserved = entry(QStringLiteral("Search"));
        setView(root);
    }

private:
    // Does nothing without a bar; calling addQuery on every begin-editing is harmless, since
    // variantsAndTheirButtons shows a second call keeps the same toolbar.
    void askForSql()
    {
        if (m_query && keyboardControls())
            keyboardControls()->addQuery();
    }

    bool m_query = false;
};

class TestKeyboardControls : public QObject
{
    Q_OBJECT

    EditorScreen *showScreen(bool query, bool tablet = true)
    {
        // showMainWindow stores the window in m_window; an inactive window only warns, and focus
        // checks later fail if it matters.
        MainWindow *window = showMainWindow(m_window, tablet);
        if (!QTest::qWaitForWindowActive(window))
            qWarning("window not active");
        auto *screen = new EditorScreen(query);
        // The screen is owned by the navigation controller once pushed; the test keeps only a raw
        // pointer for the length of the test.
        window->navigationController()->push(screen, false);
        return screen;
    }

    static void clickInto(QWidget *field)
    {
        // Clicks 5 pixels in from the corner, inside the field's frame; focus can arrive through
        // later events, hence the retrying check.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(field->hasFocus());
    }

    static QWidget *item(QWidgetAction *action)
    {
        // The clickable widget of a widget action is its default widget; a missing action gives
        // null, which makes the following click or lookup fail.
        return action ? action->defaultWidget() : nullptr;
    }

    // The key of the pad that shows `title`, brought into sight.
    static BButton *key(SqlKeyboardView *pad, const QString &title)
    {
        // The key is found by the title's position in keywords(); the pad scrolls it into sight
        // because a narrow pad scrolls sideways and a click outside the viewport would miss.
        BButton *found = pad ? pad->keyForItem(int(pad->keywords().indexOf(title))) : nullptr;
        if (found)
            pad->ensureWidgetVisible(found);
        return found;
    }

    // Places the cursor at `start` and selects `length` characters to its
    // right, with the keys a user would press.
    static void select(QWidget *field, int start, int length)
    {
        // Ctrl+Home reaches the start of a multi-line text view, and plain Home the start of a
        // line entry. For example start 2, length 2 on "abcdef" leaves "cd" selected with the
        // cursor after it.
        QTest::keyClick(field, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Home);
        for (int i = 0; i < start; ++i)
            QTest::keyClick(field, Qt::Key_Right);
        for (int i = 0; i < length; ++i)
            QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
    }

private slots:
    // Runs once: prepares the app root and registers the view classes before any screen is built.
    void initTestCase()
    {
        QVERIFY(m_appRoot.setUp());
        QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_keyboardcontrols"));
        Timing::setScale(0);
        registerViewClasses();
    }

    // Every test gets a renewed app root and a freshly launched delegate, so no state leaks
    // between data rows.
    void init()
    {
        QVERIFY(m_appRoot.renew());
        m_delegate = std::make_unique<OstradaAppDelegate>();
        QVERIFY(m_delegate->didFinishLaunching());
    }

    void cleanup()
    {
        // Alerts go first, then the window; flushing deferred deletes destroys widgets queued with
        // deleteLater while the delegate they may use still exists, and only then is the delegate
        // dropped.
        AlertCenter::instance()->dismissAll();
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_delegate.reset();
        Paths::setRoot(QString());
    }

    // Clicks on Previous ('P') and Next ('N') from a field the user clicked
    // into; the walk stops at both ends, where the matching segment is off.
    void walkingMovesTheKeyboard_data()
    {
        // Example: "entries into the editor" starts at First (0), presses Next three times and
        // ends on the Query editor (3) with direction 1 and both segments on; "back to the first"
        // ends at 0, where Previous is off.
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("presses");
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("previousOn");
        QTest::addColumn<bool>("nextOn");
        QTest::newRow("next from the first") << 0 << "N" << 1 << 1 << true << true;
        QTest::newRow("entries into the editor") << 0 << "NNN" << 3 << 1 << true << true;
        QTest::newRow("next to the last") << 3 << "N" << 4 << 1 << true << false;
        QTest::newRow("previous from the last") << 4 << "P" << 3 << 0 << true << true;
        QTest::newRow("back to the first") << 2 << "PP" << 0 << 0 << false << true;
        QTest::newRow("there and back") << 1 << "NP" << 1 << 0 << true << true;
    }

    void walkingMovesTheKeyboard()
    {
        QFETCH(int, start);
        QFETCH(QString, presses);
        QFETCH(int, active);
        QFETCH(int, direction);
        QFETCH(bool, previousOn);
        QFETCH(bool, nextOn);
        EditorScreen *screen = showScreen(false);
        ZuvKeyboardControls *bar = screen->keyboardControls();
        QVERIFY(bar);
        const QList<QWidget *> fields = screen->getTextFields();
        QCOMPARE(bar->textFields(), fields);

        clickInto(fields.at(start));
        QCOMPARE(bar->activeTextField(), fields.at(start));
        // The segmented control is fetched on each press; 'P' clicks segment 0 and any other
        // character segment 1.
        for (const QChar press : presses) {
            MPSegmentedButton *moves = bar->segmentedPreviousNext();
            QTest::mouseClick(moves->segment(press == QLatin1Char('P') ? 0 : 1), Qt::LeftButton);
        }
        QCOMPARE(bar->activeTextField(), fields.at(active));
        QTRY_VERIFY(fields.at(active)->hasFocus());
        QVERIFY(bar->isVisible());
        // One recorded move per press proves no click was dropped or reported twice.
        QCOMPARE(screen->moves.size(), presses.size());
        QCOMPARE(screen->moves.last(), qMakePair(direction, fields.at(active)));
        QCOMPARE(bar->segmentedPreviousNext()->isEnabledForSegment(0), previousOn);
        QCOMPARE(bar->segmentedPreviousNext()->isEnabledForSegment(1), nextOn);
    }

    // Moves past either end leave the active field where it is and never reach the screen's move
    // handler.
    void walkingStopsAtTheEnds()
    {
        EditorScreen *screen = showScreen(false);
        ZuvKeyboardControls *bar = screen->keyboardControls();
        const QList<QWidget *> fields = screen->getTextFields();

        clickInto(fields.first());
        bar->previous();
        QCOMPARE(bar->activeTextField(), fields.first());
        clickInto(fields.last());
        bar->next();
        QCOMPARE(bar->activeTextField(), fields.last());
        QVERIFY(screen->moves.isEmpty());

        // One field: both moves are off. A field outside the list can go
        // nowhere either.
        bar->setTextFields({ screen->second });
        bar->setActiveTextField(screen->second);
        QVERIFY(!bar->segmentedPreviousNext()->isEnabledForSegment(0));
        QVERIFY(!bar->segmentedPreviousNext()->isEnabledForSegment(1));
        bar->setTextFields(fields);
        // The unserved entry is not in the list, so neither segment is enabled and previous and
        // next leave the move list empty.
        bar->setActiveTextField(screen->unserved);
        QVERIFY(!bar->segmentedPreviousNext()->isEnabledForSegment(0));
        QVERIFY(!bar->segmentedPreviousNext()->isEnabledForSegment(1));
        bar->previous();
        bar->next();
        QVERIFY(screen->moves.isEmpty());
    }

    // While the bar shows, the host's bottom margin equals BarHeight and the editor shrinks; Done
    // clears focus, the active field and the margin, and the editor returns to the geometry taken
    // before the bar appeared.
    void doneEndsEditing()
    {
        EditorScreen *screen = showScreen(false);
        ZuvKeyboardControls *bar = screen->keyboardControls();
        QWidget *host = screen->view();
        // Taken before any field has focus, so it is the editor's space without the bar.
        const QRect editorSpace = screen->editor->geometry();

        clickInto(screen->second);
        QVERIFY(bar->isVisible());
        // Docked at the bottom of the screen, which gives up the bar's height.
        QCOMPARE(bar->geometry(),
            QRect(0, host->height() - ZuvKeyboardControls::BarHeight, host->width(),
                ZuvKeyboardControls::BarHeight));
        QCOMPARE(host->contentsMargins().bottom(), ZuvKeyboardControls::BarHeight);
        QTRY_VERIFY(screen->editor->height() < editorSpace.height());

        QTest::mouseClick(item(bar->buttonDone()), Qt::LeftButton);
        QVERIFY(!screen->second->hasFocus());
        QVERIFY(!bar->isVisible());
        QVERIFY(!bar->activeTextField());
        QCOMPARE(screen->dones, 1);
        QCOMPARE(host->contentsMargins().bottom(), 0);
        QTRY_COMPARE(screen->editor->geometry(), editorSpace);
    }

    void barShowsWhileItsFieldsHaveTheKeyboard()
    {
        // Uses the phone layout, where the bar must stay hidden until a served field takes the
        // keyboard.
        EditorScreen *screen = showScreen(false, false);
        ZuvKeyboardControls *bar = screen->keyboardControls();
        QVERIFY(!bar->isVisible());

        clickInto(screen->third);
        QVERIFY(bar->isVisible());
        clickInto(screen->editor);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->activeTextField(), screen->editor.data());
        // A field the bar does not serve takes the keyboard: the bar goes.
        clickInto(screen->unserved);
        QVERIFY(!bar->isVisible());
        QCOMPARE(screen->view()->contentsMargins().bottom(), 0);
        clickInto(screen->first);
        QVERIFY(bar->isVisible());

        // Clearing the list hides the bar and keeps it hidden even when a former field takes focus
        // again.
        bar->clearTextFields();
        QVERIFY(!bar->isVisible());
        QVERIFY(bar->textFields().isEmpty());
        clickInto(screen->second);
        QVERIFY(!bar->isVisible());
    }

    // A key of the pad in each kind of field of the query variant: text
    // views take the keyword and a blank before the selection, which stays
    // selected; an entry takes the keyword alone in place of its selection.
    void sqlKeyGoesInAtTheCursor_data()
    {
        // Text views insert the keyword plus a blank before the selection: "abcdef" at 3 with FROM
        // gives "abcFROM def" and a cursor at 3 + 4 + 1 = 8; with "cd" selected from 2, SELECT
        // gives "abSELECT cdef" and the selection starts at 2 + 6 + 1 = 9. The entry row replaces
        // "cd" to give "abFROMef" with the cursor at 6.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::newRow("empty editor") << "editor"
                                      << "" << 0 << 0 << "SELECT"
                                      << "SELECT " << 7 << 0;
        QTest::newRow("middle of the text") << "editor"
                                            << "abcdef" << 3 << 0 << "FROM"
                                            << "abcFROM def" << 8 << 0;
        QTest::newRow("selection kept after the keyword") << "editor"
                                                          << "abcdef" << 2 << 2 << "SELECT"
                                                          << "abSELECT cdef" << 9 << 2;
        QTest::newRow("two words") << "editor"
                                   << "x" << 1 << 0 << "ORDER BY"
                                   << "xORDER BY " << 10 << 0;
        QTest::newRow("star at the end") << "editor"
                                         << "a" << 1 << 0 << "*"
                                         << "a* " << 3 << 0;
        QTest::newRow("notes view") << "notes"
                                    << "xy" << 1 << 0 << "WHERE"
                                    << "xWHERE y" << 7 << 0;
        QTest::newRow("entry replaces its selection") << "entry"
                                                      << "abcdef" << 2 << 2 << "FROM"
                                                      << "abFROMef" << 6 << 0;
    }

    void sqlKeyGoesInAtTheCursor()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, keyword);
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        EditorScreen *screen = showScreen(true, false);
        // Any kind other than "editor" or "notes" tests the first line entry.
        QWidget *field = kind == QLatin1String("editor") ? static_cast<QWidget *>(screen->editor)
            : kind == QLatin1String("notes")             ? static_cast<QWidget *>(screen->notes)
                                                         : static_cast<QWidget *>(screen->first);
        ZuvKeyboardControls *bar = screen->keyboardControls();

        clickInto(field);
        // Clicking into a field of the query variant has already called addQuery through the
        // begin-editing hooks.
        QCOMPARE(ViewTag::tag(bar->toolbar()), ZuvKeyboardControls::QueryTag);
        QTest::keyClicks(field, typed);
        select(field, start, length);
        QTest::mouseClick(item(bar->buttonSQL()), Qt::LeftButton);
        QVERIFY(bar->sqlKeyboardView() && bar->sqlKeyboardView()->isVisible());
        QTest::mouseClick(key(bar->sqlKeyboardView(), keyword), Qt::LeftButton);

        // Focus must stay in the field after the pad key, so typing can go on.
        QVERIFY(field->hasFocus());
        // Line entries report the cursor and a plain selection length and return early; text views
        // are checked through their text cursor below.
        if (auto *entry = qobject_cast<QLineEdit *>(field)) {
            QCOMPARE(entry->text(), text);
            QCOMPARE(entry->cursorPosition(), selectionStart);
            QCOMPARE(entry->selectionLength(), selectionLength);
            return;
        }
        const QTextCursor cursor = kind == QLatin1String("editor") ? screen->editor->textCursor()
                                                                   : screen->notes->textCursor();
        QCOMPARE(cursor.document()->toPlainText(), text);
        QCOMPARE(cursor.selectionStart(), selectionStart);
        QCOMPARE(cursor.selectionEnd() - cursor.selectionStart(), selectionLength);
        // The kept selection must still cover the characters picked before the insert, now shifted
        // right by the keyword and its blank.
        if (selectionLength > 0)
            QCOMPARE(cursor.selectedText(), typed.mid(start, length));
    }

    // The pad is made on the first SQL click and then reused; while shown it is the editor's input
    // view and the bar grows to BarHeight plus PadHeight, which the host also gives up as its
    // bottom margin.
    void sqlButtonTogglesThePad()
    {
        EditorScreen *screen = showScreen(true);
        ZuvKeyboardControls *bar = screen->keyboardControls();
        QWidget *host = screen->view();
        clickInto(screen->editor);
        QVERIFY(!bar->sqlKeyboardView());

        QTest::mouseClick(item(bar->buttonSQL()), Qt::LeftButton);
        QPointer<SqlKeyboardView> pad = bar->sqlKeyboardView();
        QVERIFY(pad && pad->isVisible());
        QCOMPARE(bar->inputView(screen->editor), pad.data());
        const int tall = ZuvKeyboardControls::BarHeight + SqlKeyboardView::PadHeight;
        QCOMPARE(bar->geometry(), QRect(0, host->height() - tall, host->width(), tall));
        QCOMPARE(host->contentsMargins().bottom(), tall);
        QVERIFY(screen->editor->hasFocus());

        // The pad belongs to the field it was asked for.
        clickInto(screen->first);
        QVERIFY(!pad->isVisible());
        QCOMPARE(bar->height(), ZuvKeyboardControls::BarHeight);
        clickInto(screen->editor);
        QVERIFY(pad->isVisible());

        // A second SQL click hides the pad and drops it as the editor's input view, and a third
        // shows the same pad object again.
        QTest::mouseClick(item(bar->buttonSQL()), Qt::LeftButton);
        QVERIFY(!pad->isVisible());
        QVERIFY(!bar->inputView(screen->editor));
        QCOMPARE(host->contentsMargins().bottom(), ZuvKeyboardControls::BarHeight);
        QTest::mouseClick(item(bar->buttonSQL()), Qt::LeftButton);
        QCOMPARE(bar->sqlKeyboardView(), pad.data());
        QVERIFY(pad->isVisible());

        // Text the user cannot edit is not typed into.
        screen->editor->setPlainText(QStringLiteral("fixed"));
        // A read-only editor keeps its text when a pad key is clicked.
        screen->editor->setReadOnly(true);
        QTest::mouseClick(key(pad, QStringLiteral("DROP")), Qt::LeftButton);
        QCOMPARE(screen->editor->toPlainText(), QStringLiteral("fixed"));
    }

    // The default variant has no SQL button and ends with Done; addQuery switches to the QueryTag
    // toolbar with SQL just before Done, and calling it again keeps that toolbar.
    void variantsAndTheirButtons()
    {
        EditorScreen *plain = showScreen(false);
        ZuvKeyboardControls *bar = plain->keyboardControls();
        QCOMPARE(ViewTag::tag(bar->toolbar()), ZuvKeyboardControls::DefaultTag);
        QVERIFY(!bar->buttonSQL());
        QCOMPARE(bar->toolbar()->actions().last(), static_cast<QAction *>(bar->buttonDone()));

        bar->addQuery();
        QPointer<QToolBar> query = bar->toolbar();
        QCOMPARE(ViewTag::tag(query), ZuvKeyboardControls::QueryTag);
        QVERIFY(bar->buttonSQL());
        const QList<QAction *> items = query->actions();
        QCOMPARE(items.at(items.size() - 2), static_cast<QAction *>(bar->buttonSQL()));
        QCOMPARE(items.last(), static_cast<QAction *>(bar->buttonDone()));
        bar->addQuery();
        QCOMPARE(bar->toolbar(), query.data());

        // Every control the user acts on is named by its caption.
        clickInto(plain->first);
        // The segments of the walking control get their names only once a field is active, so a
        // field is clicked into first.
        QCOMPARE(bar->segmentedPreviousNext()->segment(0)->accessibleName(),
            QStringLiteral("Previous"));
        QCOMPARE(
            bar->segmentedPreviousNext()->segment(1)->accessibleName(), QStringLiteral("Next"));
        QCOMPARE(item(bar->buttonDone())->accessibleName(), QStringLiteral("Done"));
        QCOMPARE(item(bar->buttonSQL())->accessibleName(), QStringLiteral("SQL"));
        // Changing the Done title renames the button for accessibility too.
        bar->setDoneTitle(QStringLiteral("Close"));
        QCOMPARE(item(bar->buttonDone())->accessibleName(), QStringLiteral("Close"));
        bar->hidePrevNextButtons(true);
        QTRY_VERIFY(!bar->segmentedPreviousNext()->isVisible());
    }

    // keyForItem uses the same index order as keywords(), so row numbers and the expected list
    // line up; "*" alone is drawn bold at 20 points and every other key uses the theme's
    // sub-button title font.
    void padKeys()
    {
        SqlKeyboardView pad(nullptr);
        const QStringList expected { "SELECT", "*", "FROM", "WHERE", "DISTINCT", "ORDER BY",
            "GROUP BY", "HAVING", "OR", "AND", "JOIN", "INNER", "LEFT", "RIGHT", "INSERT",
            "UPDATE", "DELETE", "CREATE", "ALTER", "DROP", "IF", "ELIF", "CASE", "WHEN", "THEN",
            "BEGIN", "END", "TABLE", "VIEW", "INDEX", "PROCEDURE", "FUNCTION", "CONSTRAINT",
            "TRIGGER", "COMMIT", "ROLLBACK" };
        QCOMPARE(pad.keywords(), expected);
        const QFont small = Theme::current()->subbuttonTitleFont();
        for (int row = 0; row < pad.numberOfItems(); ++row) {
            BButton *button = pad.keyForItem(row);
            QCOMPARE(button->text(), expected.at(row));
            QCOMPARE(button->accessibleName(), expected.at(row));
            QCOMPARE(ViewTag::tag(button), SqlKeyboardView::KeyTag);
            QCOMPARE(button->size(), QSize(SqlKeyboardView::KeyWidth, SqlKeyboardView::KeyHeight));
            if (expected.at(row) == QLatin1String("*")) {
                QVERIFY(button->font().bold());
                QCOMPARE(button->font().pointSizeF(), 20.0);
            } else {
                QCOMPARE(button->font(), small);
            }
            // Made once: asking again gives the same key.
            QCOMPARE(pad.keyForItem(row), button);
        }
        // A pad without a receiver ignores its keys.
        QTest::mouseClick(pad.keyForItem(0), Qt::LeftButton);
        QVERIFY(errorAlerts().isEmpty());
    }

    // Keys are placed down a column first: key 0 sits at the inset corner, key 1 below it at least
    // KeyHeight + 5 lower, and at a width of 2000 the last key still ends inside PadHeight.
    void padFlowsInColumns()
    {
        SqlKeyboardView pad(nullptr);
        pad.resize(2000, SqlKeyboardView::PadHeight);
        pad.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pad));
        // Keys run down a column, then on to the next one.
        const QPoint select = pad.keyForItem(0)->pos();
        QCOMPARE(select, QPoint(SqlKeyboardView::Inset, SqlKeyboardView::Inset));
        QCOMPARE(pad.keyForItem(1)->x(), select.x());
        QVERIFY(pad.keyForItem(1)->y() >= select.y() + SqlKeyboardView::KeyHeight + 5);
        const BButton *last = pad.keyForItem(pad.numberOfItems() - 1);
        QVERIFY(last->geometry().bottom() < SqlKeyboardView::PadHeight);
        // A narrow pad scrolls sideways and keeps every row in sight.
        pad.resize(375, SqlKeyboardView::PadHeight);
        QTRY_VERIFY(pad.horizontalScrollBar()->maximum() > 0);
        for (int row = 0; row < pad.numberOfItems(); ++row)
            QVERIFY(pad.keyForItem(row)->geometry().bottom() < pad.viewport()->height());
    }

    void pictures_data()
    {
        QTest::addColumn<bool>("tablet");
        QTest::newRow("phone") << false;
        QTest::newRow("tablet") << true;
    }

    void pictures()
    {
        // Screenshots are taken only when the environment variable names a folder; otherwise the
        // test is skipped.
        const QString folder = qEnvironmentVariable("OSTRADA_GRAB_DIR");
        if (folder.isEmpty())
            QSKIP("Pictures only when OSTRADA_GRAB_DIR is set.");
        QFETCH(bool, tablet);
        EditorScreen *screen = showScreen(true, tablet);
        ZuvKeyboardControls *bar = screen->keyboardControls();
        screen->first->setText(QStringLiteral("Customers"));
        clickInto(screen->editor);
        QTest::keyClicks(screen->editor, QStringLiteral("SELECT Name, City FROM Customers"));
        QTest::mouseClick(item(bar->buttonSQL()), Qt::LeftButton);
        QTest::mouseClick(key(bar->sqlKeyboardView(), QStringLiteral("WHERE")), Qt::LeftButton);
        QCoreApplication::processEvents();
        const QString name = tablet ? QStringLiteral("keyboard-sql-tablet.png")
                                    : QStringLiteral("keyboard-sql-phone.png");
        // Grabs the whole window, bar and pad included, and saves it as a PNG named after the
        // layout.
        QVERIFY(m_window->grab().save(folder + QLatin1Char('/') + name));
    }

private:
    FreshAppRoot m_appRoot;
    std::unique_ptr<OstradaAppDelegate> m_delegate;
    // Filled by showMainWindow and reset in cleanup before the delegate.
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(TestKeyboardControls)
#include "tst_keyboardcontrols.moc"
