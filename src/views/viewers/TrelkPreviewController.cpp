/*
 * Previews a local or cloud document on a pushed screen: plain text up to 16 MiB in a read-only
 * editor, images in a scroll area, PDFs in a multipage view, and any other file handed to the
 * desktop's default program. createPreviewController checks the file and picks a route with
 * kindOf. It pushes a new controller with pushOnto, which loads the view first so that read errors
 * throw before anything is pushed. The cloud variant checks the name, fetches through a
 * replaceable CloudFetcher (the document store by default) while the caller's HUD shows, and then
 * reuses the local path, but only if the caller is still on top. The appearance hooks hide the
 * toolbar and restyle the bars.
 */
#include "views/viewers/TrelkPreviewController.h"

#include "core/Preferences.h"
#include "core/Theme.h"
#include "core/TrelkAppDelegate.h"
#include "platform/CloudDocumentStore.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "views/navigation/BaseViewController.h"
#include "views/navigation/NavigationController.h"
#include "views/viewers/ViewerResources.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <QLabel>
#include <QMimeDatabase>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Larger texts go to the desktop's viewer, which pages through them.
constexpr qint64 LargestText = 16 * 1024 * 1024;

// Empty until setCloudFetcher sets one; while it is empty, fetchFromStore is used.
TrelkPreviewController::CloudFetcher &cloudFetcher()
{
    static TrelkPreviewController::CloudFetcher fetcher;
    return fetcher;
}

void tellUser(const QString &path, const QString &problem)
{
    // The message names only the file, not its folder, followed by the reason.
    MessageHelper::ShowMessage(
        LocalizedStrings::FileNotShown(QFileInfo(path).fileName(), problem), true);
}

// The document as the store in use has it: the folder-backed store answers
// the document's own file.
void fetchFromStore(const QString &name, QObject *, std::function<void(const QString &path)> done)
{
    // A file URL becomes a local path; any other URL text is used as given. A result that is not
    // an existing file becomes empty after the user is told. done gets an empty path on any
    // failure, which its caller treats as nothing to show.
    CloudDocumentStore::sharedInstance()->retrieveCloudDocument(
        name, [name, done](const std::optional<CloudDocument> &document, const Error &error) {
            QString local;
            if (error || !document)
                tellUser(
                    name, error ? error.localizedDescription() : LocalizedStrings::FileNotFound());
            else if (const QUrl url(document->fileURL); url.isLocalFile())
                local = url.toLocalFile();
            else
                local = document->fileURL;
            if (!local.isEmpty() && !QFileInfo(local).isFile()) {
                tellUser(name, LocalizedStrings::FileNotFound());
                local.clear();
            }
            done(local);
        });
}

} // namespace

TrelkPreviewController::TrelkPreviewController(const QString &path, QObject *parent)
    : OrietnationViewController(parent)
    , m_path(path)
{
    ViewerResources::ensureLoaded();
    // The title is the file name alone: /tmp/a/notes.txt gives notes.txt.
    setTitle(QFileInfo(path).fileName());
}

TrelkPreviewController::TrelkPreviewController(QObject *parent)
    : TrelkPreviewController(QString(), parent)
{
}

TrelkPreviewController::~TrelkPreviewController()
{
    // The view renders pages on a thread of its own, reading the document,
    // which reads the file: the view goes first (it waits for that thread),
    // then the document, then the file.
    delete m_pdfView.data();
    delete m_pdf.data();
}

QString TrelkPreviewController::userGuidePath()
{
    ViewerResources::ensureLoaded();
    // A Qt resource path. It can be previewed in place, but openWithDesktop refuses it because it
    // starts with ':'.
    return QStringLiteral(":/guide/OstradaUserGuide.pdf");
}

void TrelkPreviewController::setCloudFetcher(CloudFetcher fetcher)
{
    cloudFetcher() = std::move(fetcher);
}

TrelkPreviewController::Kind TrelkPreviewController::kindOf(const QString &path)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    // Checked in order. Images need both an image MIME type and a format QImageReader recognises,
    // so a mislabelled file falls through. Text counts only up to LargestText, so a 20 MiB log
    // counts as Other and goes to the desktop.
    if (type.inherits(QStringLiteral("application/pdf")))
        return Kind::Pdf;
    if (type.name().startsWith(QLatin1String("image/"))
        && !QImageReader::imageFormat(path).isEmpty())
        return Kind::Image;
    if (type.inherits(QStringLiteral("text/plain")) && QFileInfo(path).size() <= LargestText)
        return Kind::Text;
    return Kind::Other;
}

QString TrelkPreviewController::previewItemAtIndex(int) const
{
    // The index is ignored because a preview holds a single item.
    return m_path;
}

bool TrelkPreviewController::openWithDesktop(const QString &path)
{
    // A file among the app's resources is not a file the desktop can open.
    if (path.startsWith(QLatin1Char(':'))) {
        tellUser(path, LocalizedStrings::OperationFailed());
        return false;
    }
    // openUrl returns false when no program takes the file. The message then names the file and
    // its folder, with native separators.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        // The file is fine and stays where it is: the user can take it
        // from there to a machine that shows it.
        const QFileInfo file(path);
        MessageHelper::ShowMessage(LocalizedStrings::NoProgramForFile(file.fileName(),
                                       QDir::toNativeSeparators(file.absolutePath())),
            false);
        return false;
    }
    return true;
}

TrelkPreviewController *TrelkPreviewController::createPreviewController(
    const QString &path, ViewController *viewController)
{
    TrelkPreviewController *shown = nullptr;
    guarded([&] {
        const QFileInfo file(path);
        // An empty, missing, unreadable or non-file path gets the same not-found message.
        if (path.isEmpty() || !file.exists() || !file.isFile() || !file.isReadable()) {
            tellUser(path, LocalizedStrings::FileNotFound());
            return;
        }
        if (kindOf(path) == Kind::Other) {
            openWithDesktop(path);
            return;
        }
        // The unique_ptr deletes the preview if loading its view throws inside pushOnto.
        auto preview = std::make_unique<TrelkPreviewController>(path);
        // The controller is returned when it was pushed, or when there is no stack to push onto.
        // In the second case the caller owns it. With a stack, pushOnto either pushes or throws.
        if (preview->pushOnto(viewController) || !viewController
            || !viewController->navigationController())
            shown = preview.release();
    });
    return shown;
}

TrelkPreviewController *TrelkPreviewController::createPreviewController(
    const QString &path, bool cloud, ViewController *viewController)
{
    if (!cloud)
        return createPreviewController(path, viewController);
    // This route always returns null; any preview is pushed later, from the fetch callback.
    guarded([&] {
        // A name that leaves the cloud folder names no document of it.
        if (path.isEmpty() || path.contains(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))
            || path == QLatin1String(".") || path == QLatin1String("..")) {
            tellUser(path, LocalizedStrings::InvalidFileName());
            return;
        }
        // A fetcher set through setCloudFetcher skips the store's availability check.
        const CloudFetcher fetch = cloudFetcher() ? cloudFetcher() : CloudFetcher(fetchFromStore);
        if (!cloudFetcher() && !CloudDocumentStore::sharedInstance()->isAvailable()) {
            tellUser(path, LocalizedStrings::CloudNotAvailable());
            return;
        }
        // The callback may run after the caller is gone; the QPointer turns null then, and nothing
        // is shown.
        QPointer<ViewController> caller(viewController);
        auto *screen = qobject_cast<BaseViewController *>(viewController);
        if (screen)
            screen->showHud();
        fetch(path, viewController, [caller](const QString &local) {
            guarded([&] {
                if (auto *waiting = qobject_cast<BaseViewController *>(caller.data()))
                    waiting->hideHud();
                // Only where the user still is: a late document does not
                // land on a screen the user has left.
                NavigationController *navigation
                    = caller ? caller->navigationController() : nullptr;
                if (local.isEmpty() || !navigation || navigation->topViewController() != caller)
                    return;
                // This calls the local overload. Its return is ignored because a pushed preview
                // belongs to the stack.
                createPreviewController(local, caller);
            });
        });
    });
    return nullptr;
}

void TrelkPreviewController::createPreviewController(
    const QString &path, bool cloud, QObject *viewController)
{
    // The instance deletes itself later whatever the outcome. A preview returned without a stack
    // is deleted at once, since nothing would own it.
    TrelkPreviewController *shown
        = createPreviewController(path, cloud, qobject_cast<ViewController *>(viewController));
    // A caller without a stack has nobody to hand the preview to.
    if (shown && !shown->navigationController())
        delete shown;
    deleteLater();
}

bool TrelkPreviewController::pushOnto(ViewController *caller)
{
    NavigationController *navigation = caller ? caller->navigationController() : nullptr;
    // Without a stack it returns false and does not load the view.
    if (!navigation)
        return false;
    // A file that cannot be read throws here, before anything is pushed.
    view();
    // The caller brings its toolbar back a moment after the preview has gone.
    if (auto *screen = qobject_cast<BaseViewController *>(caller))
        screen->setPopFromTrelkPreview(true);
    navigation->push(this, true);
    return true;
}

void TrelkPreviewController::loadView()
{
    // The kind is worked out again from the file as it is now. Other leaves an empty view.
    m_kind = kindOf(m_path);
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("preview"));
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    setView(view);

    QFile file(m_path);
    switch (m_kind) {
    case Kind::Text: {
        m_text = new QPlainTextEdit(view);
        m_text->setObjectName(QStringLiteral("text"));
        m_text->setAccessibleName(title());
        m_text->setReadOnly(true);
        m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        layout->addWidget(m_text);
        // The whole file is read and decoded as UTF-8; invalid bytes become replacement
        // characters. The size is bounded by LargestText through kindOf.
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("PreviewException"),
                LocalizedStrings::FileNotShown(title(), file.errorString()));
        m_text->setPlainText(QString::fromUtf8(file.readAll()));
        break;
    }
    case Kind::Image: {
        auto *scroll = new QScrollArea(view);
        scroll->setAlignment(Qt::AlignCenter);
        m_image = new QLabel;
        m_image->setObjectName(QStringLiteral("image"));
        m_image->setAccessibleName(title());
        QImageReader reader(m_path);
        // Auto-transform applies the image's stored orientation, so photos show upright.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (image.isNull())
            throw Exception(QStringLiteral("PreviewException"),
                LocalizedStrings::FileNotShown(title(), reader.errorString()));
        m_image->setPixmap(QPixmap::fromImage(image));
        scroll->setWidget(m_image);
        layout->addWidget(scroll);
        break;
    }
    case Kind::Pdf: {
        // The document is parented to the controller, and the file is held in m_pdfFile because
        // the document keeps reading the device after load. The destructor orders their deletion.
        m_pdf = new QPdfDocument(this);
        m_pdfFile = std::make_unique<QFile>(m_path);
        if (!m_pdfFile->open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("PreviewException"),
                LocalizedStrings::FileNotShown(title(), m_pdfFile->errorString()));
        m_pdf->load(m_pdfFile.get());
        // An error status or zero pages counts as unreadable and is thrown like the other
        // failures, so pushOnto never pushes such a preview.
        if (m_pdf->status() == QPdfDocument::Status::Error || m_pdf->pageCount() == 0)
            throw Exception(QStringLiteral("PreviewException"),
                LocalizedStrings::FileNotShown(title(), LocalizedStrings::OperationFailed()));
        m_pdfView = new QPdfView(view);
        m_pdfView->setObjectName(QStringLiteral("pdf"));
        m_pdfView->setAccessibleName(title());
        m_pdfView->setPageMode(QPdfView::PageMode::MultiPage);
        m_pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        m_pdfView->setDocument(m_pdf);
        layout->addWidget(m_pdfView);
        break;
    }
    case Kind::Other:
        break;
    }
}

void TrelkPreviewController::viewDidLoad()
{
    OrietnationViewController::viewDidLoad();
    // The screen's own style takes precedence over the app's current theme.
    const Theme *theme = currentStyle() ? currentStyle() : Theme::current();
    QPalette palette = view()->palette();
    palette.setBrush(QPalette::Window, theme->BackColor());
    view()->setPalette(palette);
    view()->setAutoFillBackground(true);
}

void TrelkPreviewController::viewWillAppear(bool animated)
{
    OrietnationViewController::viewWillAppear(animated);
    // The preview has no buttons: the bar of the screen below goes until it
    // is back.
    if (NavigationController *navigation = navigationController())
        navigation->setToolbarHidden(true, false);
}

void TrelkPreviewController::viewDidAppear(bool animated)
{
    OrietnationViewController::viewDidAppear(animated);
    // The bars are restyled once the preview shows. The status bar is restyled only on the way
    // out, through viewWillDisappear.
    restyleBars(false);
}

void TrelkPreviewController::viewWillDisappear(bool animated)
{
    OrietnationViewController::viewWillDisappear(animated);
    restyleBars(true);
}

void TrelkPreviewController::restyleBars(bool statusBar)
{
    Theme *theme = currentStyle() ? currentStyle() : Theme::current();
    NavigationController *navigation = navigationController();
    // Does nothing without a theme or a navigation controller.
    if (!theme || !navigation)
        return;
    theme->applyStyleToNavigatioBar(navigation->navigationBar());
    theme->applyiOS7StyleForToolbar(navigation->toolbar());
    if (statusBar)
        theme->applyStyleToStatusBar();
}

bool TrelkPreviewController::prefersStatusBarHidden() const
{
    // Hidden when the preferences turn the status bar off. Without the app delegate's preferences,
    // a default-built Preferences decides.
    TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
    if (Preferences *preferences = delegate ? delegate->currentPreferences() : nullptr)
        return !preferences->statusbar();
    return !Preferences().statusbar();
}
