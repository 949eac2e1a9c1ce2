/*
 * Builds and drives one query tab of the studio. loadView lays out a query editor, a bar holding
 * the Non Query and Async switches and the Execute, Clear, Table and Back buttons, a result
 * caption and a read-only result pane, all inside a scroll area that only scrolls vertically, and
 * each button runs its handler under guarded. viewDidLoad colours the bars and captions from the
 * current theme, hides Table and gives the query editor to a ZuvKeyboardControls bar whose
 * delegate is this controller. Text passed to setQueryText before the view exists is held in
 * m_pendingQuery and copied in when the editor is built. Execute and Table are forwarded to the
 * owning QueryStudioViewController, which reports back through setResultText and
 * setTableButtonShown.
 */
#include "tools/querystudio/QueryStudioContentViewController.h"

#include "core/BButton.h"
#include "core/Theme.h"
#include "tools/querystudio/QueryStudioViewController.h"
#include "utilities/ExceptionGuard.h"
#include "views/forms/FormSwitch.h"
#include "views/navigation/NavigationController.h"
#include "views/widgets/ZuvKeyboardControls.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The accessible name is the visible title, so assistive tools read what the button shows.
BButton *makeButton(const QString &title, QWidget *parent)
{
    auto *button = new BButton(title, parent);
    button->setAccessibleName(title);
    return button;
}

// As for buttons, the label's accessible name follows its visible text.
QLabel *makeLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAccessibleName(text);
    return label;
}

} // namespace

QueryStudioContentViewController::QueryStudioContentViewController(
    QueryStudioViewController *parent, QObject *owner)
    : ViewController(owner)
    , m_queryStudioViewController(parent)
{
}

QueryStudioContentViewController::~QueryStudioContentViewController()
{
    // m_keyboardControls is null when viewDidLoad never ran, and the QPointer also reads null once
    // the bar has been deleted, so only a live bar has its field list emptied.
    if (m_keyboardControls)
        m_keyboardControls->clearTextFields();
}

QueryStudioViewController *QueryStudioContentViewController::queryStudioViewController() const
{
    return m_queryStudioViewController;
}

void QueryStudioContentViewController::loadView()
{
    // The root holds only the scroll area, with zero margins, so the scrolling content fills the
    // whole page.
    auto *root = new QWidget;
    auto *rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollView = new QScrollArea(root);
    // widgetResizable makes the content follow the area's width. With the horizontal bar off, only
    // vertical scrolling is left, and the studio's setScrollViewSize sets the content's minimum
    // height.
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rootLayout->addWidget(m_scrollView);

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 8, 8, 8);

    m_query = new QPlainTextEdit(content);
    m_query->setAccessibleName(tr("Query"));
    m_query->setPlaceholderText(tr("Query"));
    // Brings in text that setQueryText received before the view existed.
    m_query->setPlainText(m_pendingQuery);
    // The filter lets eventFilter see this editor's FocusIn and attach the keyboard bar to it.
    m_query->installEventFilter(this);
    // The two panels have stretch 0, so spare height is split 3:2 between the query here and the
    // result pane added below.
    layout->addWidget(m_query, 3);

    // The switches and the buttons share one bar, the result's caption has
    // its own: the captions read in the bar's title colour.
    m_buttonPanel = new QWidget(content);
    auto *panel = new QGridLayout(m_buttonPanel);
    panel->setContentsMargins(6, 4, 6, 4);
    m_labelNonQuery = makeLabel(tr("Non Query"), m_buttonPanel);
    m_nonQuery = new FormSwitch(m_buttonPanel);
    // Each switch takes its accessible name from the caption beside it.
    m_nonQuery->setAccessibleName(m_labelNonQuery->text());
    m_labelAsyc = makeLabel(tr("Async"), m_buttonPanel);
    m_async = new FormSwitch(m_buttonPanel);
    m_async->setAccessibleName(m_labelAsyc->text());
    auto *switches = new QHBoxLayout;
    switches->addWidget(m_labelNonQuery);
    switches->addWidget(m_nonQuery);
    switches->addSpacing(12);
    switches->addWidget(m_labelAsyc);
    switches->addWidget(m_async);
    switches->addStretch(1);
    // Row 0 of the grid holds the switches and row 1 holds the buttons.
    panel->addLayout(switches, 0, 0);

    m_executeButton = makeButton(tr("Execute"), m_buttonPanel);
    m_clearButton = makeButton(tr("Clear"), m_buttonPanel);
    m_tableButton = makeButton(tr("Table"), m_buttonPanel);
    m_backButton = makeButton(tr("Back"), m_buttonPanel);
    auto *buttons = new QHBoxLayout;
    // Execute, Clear and Table sit on the left, and the stretch pushes Back to the right edge.
    for (BButton *button : { m_executeButton.data(), m_clearButton.data(), m_tableButton.data() })
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(m_backButton);
    panel->addLayout(buttons, 1, 0);
    layout->addWidget(m_buttonPanel);

    m_resultPanel = new QWidget(content);
    auto *caption = new QHBoxLayout(m_resultPanel);
    caption->setContentsMargins(6, 2, 6, 2);
    m_labelResult = makeLabel(tr("Result"), m_resultPanel);
    caption->addWidget(m_labelResult);
    layout->addWidget(m_resultPanel);
    m_result = new QPlainTextEdit(content);
    m_result->setAccessibleName(m_labelResult->text());
    // Read-only, so the pane only changes through setResultText.
    m_result->setReadOnly(true);
    layout->addWidget(m_result, 2);

    m_scrollView->setWidget(content);
    setView(root);

    // Each click runs its handler inside guarded, like the other entry points that Qt calls.
    connect(m_executeButton, &QPushButton::clicked, this,
        [this] { guarded([&] { ExecuteButtonTouch(); }); });
    connect(m_clearButton, &QPushButton::clicked, this,
        [this] { guarded([&] { ClearButtonTouch(); }); });
    connect(m_tableButton, &QPushButton::clicked, this,
        [this] { guarded([&] { TableButtonTouch(); }); });
    connect(m_backButton, &QPushButton::clicked, this,
        [this] { guarded([&] { BackButtonTouch(); }); });
}

void QueryStudioContentViewController::viewDidLoad()
{
    // The base runs first. With no current theme, the widgets keep their default palettes, but
    // Table is still hidden and the keyboard bar is still built.
    ViewController::viewDidLoad();
    guarded([&] {
        if (Theme *theme = Theme::current()) {
            // Both bars take the toolbar colour as Window. A plain QWidget paints that colour only
            // with autoFillBackground on.
            for (QWidget *bar : { m_buttonPanel.data(), m_resultPanel.data() }) {
                QPalette palette = bar->palette();
                palette.setColor(QPalette::Window, theme->toolbarColor());
                bar->setPalette(palette);
                bar->setAutoFillBackground(true);
            }
            for (QLabel *label :
                { m_labelNonQuery.data(), m_labelAsyc.data(), m_labelResult.data() }) {
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, theme->labelColor());
                label->setPalette(palette);
            }
            theme->applyStyleForSwitch(m_nonQuery);
            theme->applyStyleForSwitch(m_async);
        }
        // Table stays hidden until the studio calls setTableButtonShown(true) for a reply that has
        // tables.
        m_tableButton->setVisible(false);
        // The bar is parented to the view. Only the query editor is registered as a field; the
        // result pane is not.
        m_keyboardControls = new ZuvKeyboardControls(view());
        m_keyboardControls->setDelegate(this);
        m_keyboardControls->setTextFields({ m_query.data() });
        m_keyboardControls->reloadTextFields();
    });
}

bool QueryStudioContentViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Only FocusIn on the query editor is acted on. Every event is still passed to the base
    // filter, so focus itself is never blocked here.
    if (watched == m_query && event->type() == QEvent::FocusIn)
        guarded([&] { textViewDidBeginEditing(m_query); });
    return ViewController::eventFilter(watched, event);
}

QString QueryStudioContentViewController::queryText() const
{
    // Before loadView, m_query is null and the pending text answers instead.
    return m_query ? m_query->toPlainText() : m_pendingQuery;
}

void QueryStudioContentViewController::setQueryText(const QString &text)
{
    // The pending text is updated even when the editor exists, so it holds the last text set
    // through here, not what was typed afterwards.
    m_pendingQuery = text;
    if (m_query)
        m_query->setPlainText(text);
}

QString QueryStudioContentViewController::resultText() const
{
    return m_result ? m_result->toPlainText() : QString();
}

void QueryStudioContentViewController::setResultText(const QString &text)
{
    // The value returned by view() is unused; the call is made for its side effect. m_result is
    // then used without a null check, so that call must leave the view built.
    view();
    m_result->setPlainText(text);
}

bool QueryStudioContentViewController::isNonQuery() const
{
    // False before the view loads, because the switch does not exist yet; isAsync behaves the same
    // way.
    return m_nonQuery && m_nonQuery->isChecked();
}

bool QueryStudioContentViewController::isAsync() const
{
    return m_async && m_async->isChecked();
}

void QueryStudioContentViewController::setTableButtonShown(bool shown)
{
    // As in setResultText, view() must have built the button before it is used.
    view();
    m_tableButton->setVisible(shown);
}

bool QueryStudioContentViewController::isTableButtonShown() const
{
    // isHidden reads the button's own flag, so a shown button counts even while its page is off
    // screen.
    return m_tableButton && !m_tableButton->isHidden();
}

void QueryStudioContentViewController::ExecuteButtonTouch()
{
    // Focus is dropped before the studio reads the query. The studio link is a QPointer and may be
    // null, in which case nothing runs.
    if (m_query)
        m_query->clearFocus();
    if (QueryStudioViewController *studio = m_queryStudioViewController)
        studio->executeQuery();
}

void QueryStudioContentViewController::ClearButtonTouch()
{
    // Empties the query, including m_pendingQuery, and the result, then hides Table.
    setQueryText(QStringLiteral(""));
    setResultText(QStringLiteral(""));
    setTableButtonShown(false);
    if (m_query)
        m_query->clearFocus();
}

void QueryStudioContentViewController::TableButtonTouch()
{
    if (QueryStudioViewController *studio = m_queryStudioViewController)
        studio->showTable();
}

void QueryStudioContentViewController::BackButtonTouch()
{
    // Shows the navigation bar again, since the studio hides it while on screen. The stack is
    // popped only when the studio is the top controller; otherwise only the bar changes.
    QueryStudioViewController *studio = m_queryStudioViewController;
    NavigationController *navigation = studio ? studio->navigationController() : nullptr;
    if (!navigation)
        return;
    navigation->navigationBar()->setVisible(true);
    if (navigation->topViewController() == studio)
        navigation->pop(true);
}

void QueryStudioContentViewController::textViewDidBeginEditing(QWidget *textView)
{
    // Ignores views that are not registered with the bar; only m_query is registered.
    if (!m_keyboardControls || !m_keyboardControls->textFields().contains(textView))
        return;
    m_keyboardControls->setActiveTextField(textView);
    m_keyboardControls->addQuery();
}

void QueryStudioContentViewController::endEditing()
{
    if (m_query)
        m_query->clearFocus();
    if (m_result)
        m_result->clearFocus();
}

void QueryStudioContentViewController::keyboardControlsDonePressed(ZuvKeyboardControls *controls)
{
    // Done removes focus from the bar's active field. A null controls pointer or no active field
    // does nothing.
    if (QWidget *field = controls ? controls->activeTextField() : nullptr)
        field->clearFocus();
}

void QueryStudioContentViewController::keyboardControlsPreviousNextPressed(
    ZuvKeyboardControls *, int, QWidget *field)
{
    // The direction is not read: the bar already passes the target field, which gets focus as if
    // by Tab.
    if (field)
        field->setFocus(Qt::TabFocusReason);
}
