/*
 * Runs one level of the file dialog. loadView builds the save panel and picks a title, and
 * viewDidLoad colours the panel. layoutSubviews and gridviewContentSize divide the view between
 * the panel, the search bar and the grid. Loads pass through localLoadData and afterLoad, which
 * clear a stale selection and redraw. openFolder pushes a new instance that copies this level's
 * save flag, type, delegate and launcher, so any level can finish the dialog. closeFileBrowse
 * closes the dialog by the route that suits the delegate, then reports the file through
 * completeFileBrowse.
 */
#include "views/grids/FileBrowserViewController.h"

#include "bridge/ResponseRow.h"
#include "core/BButton.h"
#include "core/Theme.h"
#include "platform/Exception.h"
#include "screens/BaseDataController.h"
#include "screens/BridgeScreenData.h"
#include "screens/BridgeScreenFactory.h"
#include "screens/ButtonCode.h"
#include "screens/DataControllerPtotocol.h"
#include "screens/FileInfo.h"
#include "screens/Parent.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "views/grids/FileBrowserProtocol.h"
#include "views/grids/RowViewContoller.h"
#include "views/grids/SearchBar.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/Storyboard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The save panel and the search bar share the top of a save dialog.
constexpr int SaveTop = 90;
// Space kept free under the grid in a save dialog.
constexpr int SaveBottomGap = 5;

// The storyboard scene that openFolder instantiates for each new folder level.
const QString SceneId = QStringLiteral("FileBrowserViewController");

} // namespace

FileBrowserViewController::FileBrowserViewController(QObject *parent)
    : MainCollectionViewController(parent)
{
}

FileBrowserViewController::~FileBrowserViewController() = default;

void FileBrowserViewController::setSaveDialog(bool saveDialog)
{
    // Before the view loads, the flag is only stored; viewDidLoad applies it to the panel later.
    m_saveDialog = saveDialog;
    if (m_savePanel) {
        m_savePanel->setVisible(saveDialog);
        layoutSubviews();
    }
}

FileBrowserProtocol *FileBrowserViewController::fileBrowserDelegate() const
{
    // Casts back from the weak QObject pointer. It yields null once the delegate is destroyed, or
    // when the object does not implement the protocol.
    return dynamic_cast<FileBrowserProtocol *>(m_delegate.data());
}

void FileBrowserViewController::setFileBrowserDelegate(FileBrowserProtocol *delegate)
{
    // Kept as a QObject so the QPointer clears itself when the delegate is destroyed. A delegate
    // that is not a QObject is stored as null.
    m_delegate = dynamic_cast<QObject *>(delegate);
}

QWidget *FileBrowserViewController::savePanel()
{
    // Calling view() forces the view, and with it the save panel, to load; before that the pointer
    // would be null.
    view();
    return m_savePanel;
}

QLabel *FileBrowserViewController::labelFileName()
{
    view();
    return m_labelFileName;
}

QLineEdit *FileBrowserViewController::fileName()
{
    view();
    return m_fileName;
}

BButton *FileBrowserViewController::buttonSave()
{
    view();
    return m_buttonSave;
}

void FileBrowserViewController::loadView()
{
    MainCollectionViewController::loadView();
    guarded([&] {
        // The panel is built on every load but is shown only for a save dialog (see viewDidLoad
        // and setSaveDialog).
        buildSavePanel();
        const QVariant data = parentNode() ? parentNode()->data() : QVariant();
        // The title follows the parent node's payload. A file node gives its name, and a response
        // row asks the data controller's optional getTitle. A root level whose screen has no title
        // falls back to Save or Open.
        if (data.metaType() == QMetaType::fromType<FileInfo>()) {
            setTitle(data.value<FileInfo>().name());
        } else if (data.metaType() == QMetaType::fromType<ResponseRow>()) {
            if (BaseDataController *controller = dataController()) {
                if (const auto title
                    = DataControllerPtotocol::invoke<QString>(controller, "getTitle"))
                    setTitle(*title);
            }
        } else if (!parentNode() && (!screen() || screen()->title().isEmpty())) {
            setTitle(m_saveDialog ? LocalizedStrings::Save() : LocalizedStrings::Open());
        }
        // The default name reaches the field only here; setting it after the load does not change
        // the field.
        m_fileName->setText(m_defaultFileName);
        layoutSubviews();
    });
}

void FileBrowserViewController::buildSavePanel()
{
    QWidget *host = view();
    auto *panel = new QWidget(host);
    panel->setObjectName(QStringLiteral("savePanel"));
    // Without an auto-filled background, the Window colour set in viewDidLoad would not be
    // painted.
    panel->setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(8);

    auto *label = new QLabel(LocalizedStrings::Name(), panel);
    label->setObjectName(QStringLiteral("labelFileName"));
    auto *field = new QLineEdit(panel);
    field->setObjectName(QStringLiteral("fileName"));
    field->setAccessibleName(LocalizedStrings::Name());
    field->setClearButtonEnabled(true);
    // The buddy lets the label's mnemonic move focus to the field.
    label->setBuddy(field);
    auto *save = new BButton(LocalizedStrings::Save(), panel);
    save->setObjectName(QStringLiteral("buttonSave"));
    save->setAccessibleName(LocalizedStrings::Save());
    // The Save button and Return in the field both end in saveButtonTouch.
    connect(save, &QPushButton::clicked, this, [this] { saveButtonTouch(); });
    connect(field, &QLineEdit::returnPressed, this, [this] { saveButtonTouch(); });

    layout->addWidget(label);
    layout->addWidget(field, 1);
    layout->addWidget(save);
    // Held as QPointers, so they read null once the panel is destroyed with the view.
    m_savePanel = panel;
    m_labelFileName = label;
    m_fileName = field;
    m_buttonSave = save;
}

void FileBrowserViewController::viewDidLoad()
{
    MainCollectionViewController::viewDidLoad();
    guarded([&] {
        // Nothing to colour if the view loaded without the panel.
        if (!m_savePanel)
            return;
        // The controller's own style wins over the app-wide theme; with neither, the panel keeps
        // its default palette.
        const Theme *theme = currentStyle() ? currentStyle() : Theme::current();
        if (theme) {
            QPalette palette = m_savePanel->palette();
            palette.setColor(QPalette::Window, theme->toolbarColor());
            m_savePanel->setPalette(palette);
            QPalette labelPalette = m_labelFileName->palette();
            labelPalette.setColor(QPalette::WindowText, theme->titleColor());
            m_labelFileName->setPalette(labelPalette);
        }
        // Applying visibility here covers a setSaveDialog call made before the view loaded.
        m_savePanel->setVisible(m_saveDialog);
        layoutSubviews();
    });
}

void FileBrowserViewController::layoutSubviews()
{
    MainCollectionViewController::layoutSubviews();
    // Only a loaded save dialog rearranges the top; in every other case the base layout stands.
    if (!isViewLoaded() || !m_savePanel || !m_saveDialog)
        return;
    SearchBar *bar = searchBar();
    // A hidden or absent bar takes no height, so the panel then gets all 90 points.
    const int barHeight = bar && !bar->isHidden() ? bar->height() : 0;
    const int width = view()->width();
    // With a 44-point bar, the panel is 46 points tall at the top and the bar sits at y 46.
    // Together they fill the 90 points that gridviewContentSize leaves out of the grid.
    m_savePanel->setGeometry(0, 0, width, SaveTop - barHeight);
    if (bar)
        bar->setGeometry(0, SaveTop - barHeight, width, barHeight);
}

QRectF FileBrowserViewController::gridviewContentSize()
{
    // Open dialogs, and views not yet loaded, keep the base grid frame.
    if (!m_saveDialog || !isViewLoaded())
        return MainCollectionViewController::gridviewContentSize();
    // A 320 by 600 view gives the grid the rectangle (0, 90, 320, 505).
    const QRectF bounds = view()->rect();
    return QRectF(bounds.x(), bounds.y() + SaveTop, bounds.width(),
        bounds.height() - SaveTop - SaveBottomGap);
}

void FileBrowserViewController::saveButtonTouch()
{
    guarded([&] {
        // Without a data controller the tap does nothing; saveTouched gets a null QObject as its
        // argument.
        if (BaseDataController *controller = dataController())
            DataControllerPtotocol::invoke(
                controller, "saveTouched", static_cast<QObject *>(nullptr));
    });
}

void FileBrowserViewController::afterLoad()
{
    BaseDataController *controller = dataController();
    const quint64 button = controller ? controller->lastClickedButton() : 0;
    // After an add or a delete, the old selected index no longer names the same row, so it is
    // cleared.
    if (button == BUTTON_ADD || button == BUTTON_DELETE)
        setSelectedRow(-1);
    const quint64 count = controller ? controller->count() : 0;
    // A selection past the new row count is cleared too. A cleared selection (-1) converts to the
    // largest quint64, so it is simply set to -1 again.
    if (quint64(selectedRow()) >= count)
        setSelectedRow(-1);
    // The presenter's rows are cleared before the grid redraws.
    if (RowViewContoller *rows = presenter())
        rows->clear();
    refreshGrid();
    // Resetting the button stops the next load from being treated as following the same add, edit
    // or delete.
    if (controller)
        controller->setLastClickedButton(0);
    setRefresh(false);
    displayPageNumber();
}

void FileBrowserViewController::localLoadData()
{
    // Loads only while refresh is set; afterLoad clears it.
    if (!refresh())
        return;
    loadData();
    BaseDataController *controller = dataController();
    // An asynchronous data controller finishes the load later, so afterLoad is not called here.
    if (controller && controller->isAsyncLoad())
        return;
    const quint64 button = controller ? controller->lastClickedButton() : 0;
    const bool changed = button == BUTTON_ADD || button == BUTTON_EDIT || button == BUTTON_DELETE;
    // A screen with a search button skips afterLoad here unless the rows just changed through an
    // add, edit or delete.
    if (!(screen() && screen()->hasButton(BUTTON_SEARCH)) || changed)
        afterLoad();
}

FileBrowserViewController *FileBrowserViewController::openFolder(
    const QString &screenId, bool remote)
{
    // Each folder level is pushed on the stack, so without a navigation controller there is
    // nowhere to show it.
    NavigationController *navigation = navigationController();
    if (!navigation)
        throw Exception(
            QStringLiteral("ScreenException"), LocalizedStrings::NoNavigationStack(screenId));
    // The unique_ptr deletes the new controller if any step before the push throws; release() then
    // hands it over to the navigation stack.
    std::unique_ptr<ViewController> made(
        Storyboard::instantiateViewControllerWithIdentifier(SceneId));
    auto *next = qobject_cast<FileBrowserViewController *>(made.get());
    if (!next)
        throw Exception(
            QStringLiteral("ScreenException"), LocalizedStrings::UnknownScene(SceneId));
    std::unique_ptr<Parent> node = createParent();
    // The raw pointer is taken before the move, because the screen factory needs the node that now
    // belongs to next.
    Parent *nodePtr = node.get();
    next->setParentNode(std::move(node));
    next->setScreen(BridgeScreenFactory::GetScreen(screenId, nodePtr));
    next->setCallingViewController(this);
    next->m_saveDialog = m_saveDialog;
    next->m_delegate = m_delegate;
    next->m_launcher = m_launcher;
    // The delegate tells its requests apart by the type of the level that
    // reports, whichever level that is.
    next->m_type = m_type;
    // Read through fileName(), which loads this level's view if needed.
    const QString typed = fileName()->text();
    // The remote source keeps the start folder and the name pattern. The local sources pass on
    // what the user has typed so far as the default name.
    if (remote) {
        next->m_startupDir = m_startupDir;
        next->m_defaultFileName = m_defaultFileName;
    } else {
        next->m_defaultFileName = typed;
    }
    made.release();
    navigation->push(next, true);
    // Set after the push, through fileName(), which loads the view first. This means loadView's
    // default name cannot overwrite the typed name.
    if (remote)
        next->fileName()->setText(typed);
    return next;
}

void FileBrowserViewController::closeDialog()
{
    BaseViewController *launcher = m_launcher;
    // Without a launcher there is nothing to return to, so the dialog stays open.
    if (!launcher)
        return;
    // A pushed dialog pops back to its launcher, removing every folder level above it. A popup is
    // dismissed by the launcher.
    if (isInNavigationStack(this)) {
        if (NavigationController *navigation = navigationController())
            navigation->popTo(launcher, true);
    } else {
        launcher->dismissPopup();
    }
}

void FileBrowserViewController::closeFileBrowse(const FileInfo &file)
{
    QObject *delegate = m_delegate;
    // With the delegate gone, the dialog closes and completeFileBrowse finds no delegate to tell.
    if (!delegate) {
        closeDialog();
        return;
    }
    const bool pushed = isInNavigationStack(this);
    // The screen to return to: the delegate itself when it is a view controller, or else the view
    // controller of a delegate that is a data controller.
    auto *screen = qobject_cast<ViewController *>(delegate);
    if (!screen) {
        if (auto *controller = qobject_cast<BaseDataController *>(delegate))
            screen = qobject_cast<ViewController *>(controller->viewController());
    }
    if (screen || qobject_cast<BaseDataController *>(delegate)) {
        NavigationController *navigation = navigationController();
        // A pushed level pops back to that screen, and a popup is closed by the screen when it is
        // a BaseViewController. A pushed dialog with no screen or no navigation controller stays
        // open.
        if (pushed && screen && navigation)
            navigation->popTo(screen, true);
        else if (auto *base = qobject_cast<BaseViewController *>(screen); base && !pushed)
            base->dismissPopup();
    } else if (!DataControllerPtotocol::invoke(delegate, "dismissPopup", this)) {
        DataControllerPtotocol::invoke(delegate, "dismissPopup");
    }
    // The file is reported after the closing step on every path that reaches here.
    completeFileBrowse(file);
}

void FileBrowserViewController::completeFileBrowse(const FileInfo &file)
{
    if (FileBrowserProtocol *delegate = fileBrowserDelegate())
        delegate->fileBrowseCompleted(file, this);
}
