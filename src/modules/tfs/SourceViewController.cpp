/*
 * Builds the source viewer: a scroll area holding a captioned source editor and, only when opened
 * from the source-control screen, a captioned comment editor. In that same case the check-in,
 * check-out and undo buttons are added to the screen's button bits. viewDidLoad sizes the content,
 * asks the data controller to load the file and starts read-only; a successful check-out there
 * makes the editors writable. Back, home and window close pass through leave or
 * windowCloseRequested, which ask first while the file is checked out and has edits, and proceed
 * carries out the chosen exit once agreed.
 */
#include "modules/tfs/SourceViewController.h"

#include "core/Theme.h"
#include "modules/tfs/SourceDataController.h"
#include "modules/tfs/TFSScreenIdentifiers.h"
#include "screens/BitManager.h"
#include "screens/ButtonCode.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "utilities/AlertViewHelper.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "views/navigation/NavigationController.h"
#include "views/widgets/ZuvKeyboardControls.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A caption on a bar of the theme's toolbar colour.
QWidget *captionBar(QLabel *label, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    // The bar fills its background, so the window colour that colourCaption sets later is actually
    // painted.
    bar->setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 4);
    // The label is created without a parent and is adopted by the bar here.
    label->setParent(bar);
    // Plain text, so a caption is never read as rich text.
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    return bar;
}

void colourCaption(QWidget *bar, QLabel *label, const Theme *theme)
{
    // If any piece is missing, the caption keeps its default colours.
    if (!bar || !label || !theme)
        return;
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, theme->toolbarColor());
    bar->setPalette(barPalette);
    QPalette labelPalette = label->palette();
    labelPalette.setColor(QPalette::WindowText, theme->labelColor());
    label->setPalette(labelPalette);
}

QPlainTextEdit *textView(const QString &name, QWidget *parent)
{
    auto *view = new QPlainTextEdit(parent);
    view->setObjectName(name);
    view->setAccessibleName(name);
    // Long source lines stay unbroken; the comment editor switches to wrapping at the widget
    // width.
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    // One point of grey around each.
    view->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid grey; }"));
    return view;
}

} // namespace

SourceViewController::SourceViewController(QObject *parent)
    : BaseViewController(parent)
{
}

SourceViewController::~SourceViewController() = default;

SourceDataController *SourceViewController::sourceDataController() const
{
    return qobject_cast<SourceDataController *>(dataController());
}

void SourceViewController::initProperties()
{
    Parent *node = parentNode();
    // Only the source-control screen allows editing; a file opened from changes, labels or
    // shelvesets gets no extra buttons and no comment.
    m_underSourceControl
        = node && node->screen() && node->screen()->id() == SCREEN_TFS_SOURCE_CONTROL_ID;
    ScreenData *record = screen();
    if (m_underSourceControl && record) {
        std::shared_ptr<BitManager> buttons = record->buttonBits();
        // A screen with no button bits gets an empty vector, so the three bits can still be set.
        if (!buttons)
            buttons = BitManager::createButtonVector({});
        for (const quint32 code : { BUTTON_CHECKIN, BUTTON_CHECKOUT, BUTTON_UNDO })
            buttons->setBit(code);
        record->setButtonBits(buttons);
    }
    // The buttons are added before the base class initialises.
    BaseViewController::initProperties();
}

void SourceViewController::loadView()
{
    BaseViewController::loadView();
    QWidget *root = view();
    auto *rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollView = new QScrollArea(root);
    m_scrollView->setWidgetResizable(true);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    rootLayout->addWidget(m_scrollView);

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 8, 8, 8);
    m_sourceLabel = new QLabel(tr("Source"));
    m_sourceCaption = captionBar(m_sourceLabel, content);
    layout->addWidget(m_sourceCaption);
    m_source = textView(tr("Source"), content);
    // Stretch 1 gives the source editor all spare height; the comment has a fixed height.
    layout->addWidget(m_source, 1);

    m_commentView = new QWidget(content);
    auto *commentLayout = new QVBoxLayout(m_commentView);
    commentLayout->setContentsMargins(0, 8, 0, 0);
    m_commentlabel = new QLabel(tr("Comment"));
    commentLayout->addWidget(captionBar(m_commentlabel, m_commentView));
    m_comment = textView(tr("Comment"), m_commentView);
    m_comment->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_comment->setFixedHeight(120);
    commentLayout->addWidget(m_comment);
    layout->addWidget(m_commentView);
    m_scrollView->setWidget(content);

    // This depends on initProperties having set m_underSourceControl before the view is loaded.
    if (!m_underSourceControl)
        hideComments();
}

void SourceViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    guarded([&] {
        setScrollViewSize();
        setTitle(tr("Source"));
        // The data controller chooses its download by the id of this parent node's screen.
        if (SourceDataController *controller = sourceDataController())
            controller->loadData(parentNode());
        const Theme *theme = currentStyle() ? currentStyle() : Theme::current();
        colourCaption(m_sourceCaption, m_sourceLabel, theme);
        if (m_commentlabel)
            colourCaption(m_commentlabel->parentWidget(), m_commentlabel, theme);
        // A positive height difference is added to the source editor's minimum height; zero or
        // less leaves it as it is.
        const double extra = DeviceHelper::getHeightDiff();
        if (extra > 0 && m_source)
            m_source->setMinimumHeight(m_source->minimumHeight() + int(extra));
        // Every file starts read-only, even under source control, until a check-out succeeds.
        enableEdit(false);
        // Sized again whenever the view is.
        view()->installEventFilter(this);
    });
}

bool SourceViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the root view, once it is loaded, resize the content.
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view())
        guarded([&] { setScrollViewSize(); });
    return BaseViewController::eventFilter(watched, event);
}

void SourceViewController::setScrollViewSize()
{
    if (!m_scrollView || !m_scrollView->widget())
        return;
    // As tall as the longer side of the screen and some, so that the
    // comment stays reachable above a keyboard.
    const NavigationController *navigation = navigationController();
    const QSize size = navigation ? navigation->size() : view()->size();
    // With a 768×1024 navigation controller, the content's minimum height is 1024 + 500 = 1524.
    m_scrollView->widget()->setMinimumHeight(std::max(size.width(), size.height()) + 500);
}

void SourceViewController::hideComments()
{
    if (m_commentView)
        m_commentView->hide();
    if (m_comment)
        m_comment->hide();
}

void SourceViewController::setSourceText(const QString &text)
{
    if (!m_source)
        return;
    m_source->setPlainText(text);
    // The download counts as unedited, so hasEdits sees only changes made after this point.
    m_source->document()->setModified(false);
}

void SourceViewController::enableEdit(bool enable)
{
    // The members may be null before the view loads, so each one is checked.
    for (QPlainTextEdit *edit : { m_source.data(), m_comment.data() }) {
        if (edit)
            edit->setReadOnly(!enable);
    }
    // Enabling reloads the keyboard controls; disabling clears their text fields instead.
    if (enable)
        reloadKeyboardControls();
    else if (ZuvKeyboardControls *controls = keyboardControls())
        controls->clearTextFields();
}

bool SourceViewController::hasEdits() const
{
    // A source changed since the last setSourceText, or any comment text at all, counts as an
    // edit.
    return (m_source && m_source->document()->isModified())
        || (m_comment && !m_comment->toPlainText().isEmpty());
}

void SourceViewController::ViewTouch()
{
    for (QPlainTextEdit *edit : { m_source.data(), m_comment.data() }) {
        if (edit)
            edit->clearFocus();
    }
}

QList<QWidget *> SourceViewController::getTextFields()
{
    QList<QWidget *> fields;
    for (QPlainTextEdit *edit : { m_source.data(), m_comment.data() }) {
        if (edit)
            fields.append(edit);
    }
    return fields;
}

void SourceViewController::backRequested()
{
    leave(DiscardBackTag);
}

void SourceViewController::goHome()
{
    leave(DiscardHomeTag);
}

bool SourceViewController::windowCloseRequested()
{
    // m_closeAgreed lets through the close that proceed itself starts.
    if (m_closeAgreed || !mustAskBeforeLeaving())
        return true;
    ask(DiscardCloseTag);
    return false;
}

bool SourceViewController::mustAskBeforeLeaving() const
{
    const SourceDataController *controller = sourceDataController();
    // Without a data controller there is never anything to ask about.
    return controller && controller->checkedOut() && hasEdits();
}

void SourceViewController::ask(int tag)
{
    AlertViewHelper::showAlertWithTitle(LocalizedStrings::Confirmation(),
        tr("The file is checked out and has changes that were not checked in. Discard them?"),
        this, tag);
}

void SourceViewController::leave(int tag)
{
    if (mustAskBeforeLeaving()) {
        ask(tag);
        return;
    }
    proceed(tag);
}

void SourceViewController::alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex)
{
    // Any other button cancels, and the screen stays as it is.
    if (alert && buttonIndex == 1)
        proceed(alert->tag);
}

void SourceViewController::proceed(int tag)
{
    guarded([&] {
        if (tag == DiscardHomeTag)
            poptoscreen(SCREEN_TFS_COLLECTION_HOME_ID);
        else if (tag == DiscardBackTag)
            BaseViewController::backRequested();
        else if (tag == DiscardCloseTag && isViewLoaded()) {
            // The window asks this screen again as it closes.
            m_closeAgreed = true;
            // Closing may destroy this controller; the guard resets the flag only if it still
            // exists, so a later close is asked again.
            const QPointer<SourceViewController> self(this);
            view()->window()->close();
            if (self)
                m_closeAgreed = false;
        }
    });
}
