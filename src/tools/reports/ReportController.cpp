/*
 * Exports a grid's table as CSV, PDF or Excel, either to a local file, to a cloud file or as a
 * mail attachment. showMenu offers six entries, and the one picked sets m_lastClickedButton.
 * shareHandler then opens a file browser, whose completion reaches shareButtonHandler, or goes
 * straight on for mail. shareButtonHandler takes a snapshot of the data and runs the heavy step on
 * a dedicated pool through executeBlock. The step's completion runs on the main thread and saves,
 * mails, or starts the shared PRKGenerator, which pulls rows through reportsGenerator and reports
 * back through the delegate calls. m_running allows one export at a time, and finish clears it and
 * deletes the controller if release came while it ran.
 */
#include "tools/reports/ReportController.h"

#include "core/Theme.h"
#include "core/TrelkAppDelegate.h"
#include "platform/Exception.h"
#include "platform/MailComposeDelegate.h"
#include "platform/NamedThreadPool.h"
#include "screens/FileInfo.h"
#include "screens/ScreenData.h"
#include "screens/ScreenFactory.h"
#include "screens/ScreenIdentifiers.h"
#include "screens/TableDataController.h"
#include "screens/Viewers.h"
#include "tools/reports/CSVWriter.h"
#include "tools/reports/ExcelWorkbook.h"
#include "tools/reports/PRKGenerator.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MailHelper.h"
#include "utilities/MessageHelper.h"
#include "utilities/TCUtils.h"
#include "views/grids/ListSelectViewController.h"
#include "views/grids/SearchBar.h"
#include "views/navigation/BaseViewController.h"
#include "views/navigation/NavigationController.h"
#include "views/navigation/NavigationViewController.h"

#include <QDateTime>
#include <QFile>
#include <QFutureWatcher>
#include <QSaveFile>
#include <QScopeGuard>
#include <QtConcurrent>

#include <cmath>

// Registers the report resources once, so ":/reports/report.mustache" can be opened; call_once
// keeps this to one time even though htmlTemplate calls it from the export threads.
static void initReportResources()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(ostrada_reports); });
}

namespace {

// Exports are laid out and written here, a long piece of work for a large
// table: never on the shared pool, where the window's painting waits.
QThreadPool &exportThreads()
{
    // A function-local static pool, built on first use and shared by every controller.
    static NamedThreadPool pool(QStringLiteral("report exports"), 2);
    return pool;
}

// The file extension of an export code.
QString extensionOf(quint32 code)
{
    // Relies on the codes from SaveCSV onward coming in threes ordered csv, pdf, excel; for
    // example SaveCSV+4 gives 4 % 3 = 1, so "pdf".
    switch ((code - ReportController::SaveCSV) % 3) {
    case 0:
        return QStringLiteral("csv");
    case 1:
        return QStringLiteral("pdf");
    default:
        return QString::fromLatin1(ExcelWorkbook::Extension);
    }
}

// The same threefold mapping, giving the file dialog's title.
QString dialogTitle(quint32 code)
{
    switch ((code - ReportController::SaveCSV) % 3) {
    case 0:
        return LocalizedStrings::SaveCSV();
    case 1:
        return LocalizedStrings::SavePDF();
    default:
        return LocalizedStrings::SaveXLS();
    }
}

// Shown when the grid has gone by the time a finished export would be saved.
QString screenClosedMessage()
{
    return QCoreApplication::translate(
        "ReportController", "The screen of the export was closed; nothing was saved.");
}

} // namespace

// m_guardedSource records whether the source is a QObject; only then can shareButtonHandler see
// that it was destroyed (its tracked pointer reads null) and refuse to export.
ReportController::ReportController(
    BaseViewController *parent, ReportProtocol *datasource, QObject *owner)
    : QObject(owner)
    , m_mainGridViewController(parent)
    , m_reportDataSource(datasource)
    , m_reportDataSourceObject(dynamic_cast<QObject *>(datasource))
    , m_guardedSource(m_reportDataSourceObject != nullptr)
{
    initReportResources();
}

ReportController::~ReportController()
{
    // Hides any progress indicator still shown for this controller.
    hideHud();
}

void ReportController::release()
{
    // An export under way still needs this object for its completion, which captures this, so
    // deletion is left to finish in that case.
    m_released = true;
    if (!m_running)
        deleteLater();
}

QString ReportController::fileNameFor(const QString &title, const QString &extension)
{
    // For example, "Sales" and "pdf" give "Sales.pdf".
    return QStringLiteral("%1.%2").arg(title, extension);
}

void ReportController::showMenu()
{
    BaseViewController *grid = m_mainGridViewController;
    if (!grid)
        return;
    const QStringList rows { LocalizedStrings::SaveCSV(), LocalizedStrings::SavePDF(),
        LocalizedStrings::SaveXLS(), LocalizedStrings::MailCSV(), LocalizedStrings::MailPDF(),
        LocalizedStrings::MailXLS() };
    const QStringList images { QStringLiteral("savecsv"), QStringLiteral("savepdf"),
        QStringLiteral("savexls"), QStringLiteral("mailcsv"), QStringLiteral("mailpdf"),
        QStringLiteral("mailxls") };
    // The list can outlive the controller, so the callback checks a guarded pointer before
    // touching it.
    QPointer<ReportController> self(this);
    auto *list = new ListSelectViewController(rows, [self](const QVariant &, qint64 index) {
        if (!self)
            return;
        guarded([&] {
            if (DeviceHelper::isIPAD() && self->m_mainGridViewController)
                self->m_mainGridViewController->dismissPopup();
            if (self->m_running) {
                MessageHelper::ShowMessage(PRKGenerator::busyMessage(), true);
                return;
            }
            // The row index 0..5 is added to SaveCSV to form the export code that the later steps
            // read.
            self->m_lastClickedButton = quint32(index) + SaveCSV;
            self->shareHandler(index);
        });
    });
    list->setScreen(ScreenFactory::GetScreen(SCREEN_LIST_IMAGE_SELECTOR, nullptr));
    if (list->screen())
        list->screen()->setTitle(LocalizedStrings::Options());
    list->setTitle(LocalizedStrings::Options());
    list->setImages(images);
    // Six fixed entries need no search, and the popup's height is that of
    // its rows under the navigation bar: a search bar would push the last
    // row out of it.
    list->view();
    if (list->searchBar() && !list->searchBar()->isHidden())
        list->showHideSearchBar();
    if (DeviceHelper::isIPAD()) {
        const qsizetype n = rows.size();
        // Rows laid out two per line: for 6 rows k = 3, so the popup is 645 x (4*50 + 5*15) = 645
        // x 275.
        const qsizetype k = n / 2 + n % 2;
        const QSizeF size(645, qreal((k + 1) * 50 + (k + 2) * 15));
        grid->showSimplePopupcontroller(
            new NavigationViewController(list), size, QPointF(0, 0), true);
    } else if (NavigationController *navigation = grid->navigationController()) {
        navigation->push(list, true);
    } else {
        // With nowhere to show it, the list is deleted rather than leaked.
        delete list;
    }
}

// The index is ignored; the code saved by the menu decides. Browser paths call back into
// fileBrowseCompleted with this as delegate, while mail skips the file choice.
void ReportController::shareHandler(qint64)
{
    BaseViewController *grid = m_mainGridViewController;
    if (!grid)
        return;
    const quint32 code = m_lastClickedButton;
    const QString extension = extensionOf(code);
    const QString name = fileNameFor(grid->title(), extension);
    if (code >= SaveCSV && code <= SaveXLS)
        grid->showLocalFileBrowser(true, name, extension, QString(), dialogTitle(code), this);
    else if (code >= CloudCSV && code <= CloudXLS)
        grid->showCloudFileBrowser(true, name, extension, QString(), dialogTitle(code), this);
    else if (code >= MailCSV && code <= MailXLS)
        shareButtonHandler(std::nullopt);
}

void ReportController::fileBrowseCompleted(const FileInfo &file, FileBrowserViewController *)
{
    // Exceptions from starting the export are caught here, so none escapes into the file browser.
    guarded([&] { shareButtonHandler(file); });
}

void ReportController::dismissPopup(FileBrowserViewController *)
{
    BaseViewController *grid = m_mainGridViewController;
    if (!grid)
        return;
    // Closes the browser the way it was shown: a popup on iPad, otherwise a pushed screen.
    if (DeviceHelper::isIPAD())
        grid->dismissPopup();
    else if (NavigationController *navigation = grid->navigationController())
        navigation->pop(true);
}

void ReportController::shareButtonHandler(const std::optional<FileInfo> &file)
{
    const quint32 code = m_lastClickedButton;
    // Mail codes lie inside SaveCSV..CloudXLS; anything else, or a source that was destroyed, ends
    // quietly.
    if (code < SaveCSV || code > CloudXLS || !m_reportDataSource
        || (m_guardedSource && !m_reportDataSourceObject))
        return;
    // CSV and Excel never use the generator, so only a PDF is refused while another controller's
    // report holds it.
    if (m_running
        || (PRKGenerator::sharedGenerator()->isBusy()
            && extensionOf(code) == QLatin1String("pdf"))) {
        MessageHelper::ShowMessage(PRKGenerator::busyMessage(), true);
        return;
    }
    const bool cloud = code >= CloudCSV;
    // A local target is the full path written by the step itself; a cloud target is only the name
    // handed to the grid's cloud save.
    const QString target = !file ? QString() : cloud ? file->name() : file->fullName();

    // The snapshot is taken on the main thread; the step gets its own copy, while m_snapshot
    // serves the later row queries, the mail title and toCSV/toExcelData.
    m_snapshot = ReportSnapshot::take(*m_reportDataSource);
    const ReportSnapshot snapshot = m_snapshot;
    switch (code) {
    case SaveCSV:
    case CloudCSV:
    case MailCSV:
    case SaveXLS:
    case CloudXLS:
    case MailXLS: {
        const bool csv = code == SaveCSV || code == CloudCSV || code == MailCSV;
        // A file of the user's is written by the step itself, which a save
        // under way from now, queued or running: the app's end waits for
        // it, and it needs nothing of the window to end.
        const bool toFile = code == SaveCSV || code == SaveXLS;
        auto pending = toFile
            ? std::make_shared<Saves::Pending>(QStringLiteral("the export to \"%1\"").arg(target))
            : nullptr;
        executeBlock(
            [snapshot, csv, toFile, target, pending] {
                const auto ended = qScopeGuard([&pending] {
                    if (pending)
                        pending->done();
                });
                Outcome outcome;
                outcome.data
                    = csv ? CSVWriter::toCSV(snapshot) : ExcelWorkbook::toExcelData(snapshot);
                if (toFile) {
                    QSaveFile file(target);
                    // A failed write still sets written, so the completion goes to reportWritten,
                    // which shows the recorded error; the bytes are dropped either way.
                    if (!file.open(QIODevice::WriteOnly)
                        || file.write(outcome.data) != outcome.data.size() || !file.commit())
                        outcome.writeError = Error(
                            QStringLiteral("QSaveFile"), int(file.error()), file.errorString());
                    outcome.written = true;
                    outcome.data.clear();
                }
                return outcome;
            },
            [this, code, target, cloud](Outcome &outcome) {
                if (code == MailCSV)
                    mail(outcome.data, QStringLiteral("text/csv"), QStringLiteral("csv"));
                else if (code == MailXLS)
                    mail(outcome.data, QString::fromLatin1(ExcelWorkbook::MediaType),
                        QString::fromLatin1(ExcelWorkbook::Extension));
                else if (outcome.written)
                    reportWritten(target, outcome.writeError);
                else
                    saveFile(target, outcome.data, cloud);
            });
        break;
    }
    default:
        // The save target is kept for reportsGeneratorDidFinishRenderingWithData, and the pending
        // PDF save is registered until finish marks it done.
        if (code != MailPDF) {
            m_lastSelectedFileName = target;
            m_pendingPdf = Saves::Pending(
                QStringLiteral("the PDF export to \"%1\"").arg(target), Saves::Runs::OnTheWindow);
        }
        executeBlock(
            [snapshot] {
                Outcome outcome;
                // Filling the template runs on the pool; a failure to read it throws, and
                // executeBlock turns that into a shown exception.
                outcome.text
                    = fillTemplate(htmlTemplate(), snapshot.columns, snapshot.columnWidths);
                return outcome;
            },
            [this](Outcome &outcome) {
                m_reportParameters.clear();
                // An empty template ends the export without a message.
                if (outcome.text.isEmpty()) {
                    finish();
                    return;
                }
                const QString filled = outcome.text;
                const TrelkAppDelegate *delegate = TrelkAppDelegate::ApplicationDelegate();
                const Theme *theme = delegate ? delegate->currentStyle() : nullptr;
                // The table width is the sum of the column widths: 120 + 80 + 200 = 400 points
                // chooses a 1000 x 800 page for orientation 1, while 1500 points would choose 1500
                // x 1000.
                float width = 0;
                for (const float w : std::as_const(m_snapshot.columnWidths))
                    width += w;
                // Must be set before the generator starts, since every page asks reportsGenerator
                // for these keys.
                m_reportParameters = reportValues(
                    theme ? theme->imageColor() : QColor(Qt::darkGray),
                    theme ? theme->toolbarColor() : QColor(Qt::darkGray),
                    theme ? theme->RowBackColor() : QColor(Qt::lightGray), width, m_snapshot.title,
                    TCUtils::getDateTimeString(QDateTime::currentDateTime()));
                QString error;
                // This controller is both data source and delegate. On refusal no delegate call
                // follows, so the export is ended here; on success it stays running until the
                // generator calls back.
                if (!PRKGenerator::sharedGenerator()->createReportWithName1(m_snapshot.title,
                        filled, ItemsPerPage, m_snapshot.rowCount, 1, this, this, &error, width)) {
                    finish();
                    MessageHelper::ShowMessage(error, true);
                }
            });
        break;
    }
}

void ReportController::executeBlock(const Step &step, const Completion &completion)
{
    // Set before the work is queued, so a second menu choice is refused until finish.
    m_running = true;
    showHud();
    // The watcher is a child of this controller, so it goes with it, and its slot runs on the main
    // thread.
    auto *watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, completion] {
        watcher->deleteLater();
        Outcome outcome = watcher->result();
        if (outcome.failure) {
            finish();
            MessageHelper::ShowException(outcome.failure);
            return;
        }
        // If the completion throws, the export is ended so that m_running does not stay set.
        if (!guarded([&] { completion(outcome); }))
            finish();
    });
    watcher->setFuture(QtConcurrent::task([step] {
        try {
            // Any exception is carried back in the outcome rather than lost on the worker thread.
            return step();
        } catch (...) {
            Outcome failed;
            failed.failure = std::current_exception();
            return failed;
        }
    })
                           .onThreadPool(exportThreads())
                           .withPriority(QThread::HighPriority)
                           .spawn());
}

void ReportController::showHud()
{
    hideHud();
    BaseViewController *grid = m_mainGridViewController;
    NavigationController *navigation = grid ? grid->navigationController() : nullptr;
    const QList<ViewController *> stack
        = navigation ? navigation->viewControllers() : QList<ViewController *>();
    // The indicator goes on the top screen of the grid's navigation stack; that screen is
    // remembered so hideHud hides the same one even if the stack changes.
    m_hudViewController
        = stack.isEmpty() ? nullptr : qobject_cast<BaseViewController *>(stack.last());
    if (m_hudViewController)
        m_hudViewController->showHud();
}

void ReportController::hideHud()
{
    if (m_hudViewController)
        m_hudViewController->hideHud();
    m_hudViewController = nullptr;
}

void ReportController::finish()
{
    // Called on every ending, including ones that never registered a PDF save.
    m_pendingPdf.done();
    hideHud();
    if (!m_running)
        return;
    m_running = false;
    // Completes a release requested while the export ran.
    if (m_released)
        deleteLater();
}

void ReportController::saveFile(const QString &name, const QByteArray &data, bool iCloud)
{
    m_lastSelectedFileName = name;
    BaseViewController *grid = m_mainGridViewController;
    if (!grid) {
        finish();
        MessageHelper::ShowMessage(screenClosedMessage(), true);
        return;
    }
    if (!iCloud) {
        // For a local save the export ends before the grid writes the file.
        finish();
        grid->saveFile(name, data, false, true, this, nullptr);
        return;
    }
    QPointer<ReportController> self(this);
    // A cloud save ends only when its callback runs; the guarded pointer covers a controller
    // deleted meanwhile.
    grid->saveFile(name, data, true, true, this, [self] {
        if (self)
            self->finish();
    });
}

void ReportController::reportWritten(const QString &name, const Error &error)
{
    m_lastSelectedFileName = name;
    finish();
    if (error) {
        MessageHelper::ShowError(error);
        return;
    }
    // Written whether or not its screen is still there; Open needs it.
    BaseViewController::reportSaved(
        m_mainGridViewController != nullptr, this, BaseViewController::LocalSaveTag);
}

void ReportController::mail(
    const QByteArray &data, const QString &mediaType, const QString &extension)
{
    finish();
    // No bytes means nothing to attach, and nothing is shown.
    if (data.isEmpty())
        return;
    MailHelper::sendEmailToWithFile(TableDataController::mailPlaceholderRecipient(),
        m_snapshot.title, data, mediaType, fileNameFor(m_snapshot.title, extension),
        dynamic_cast<MailComposeDelegate *>(m_mainGridViewController.data()));
}

void ReportController::alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex)
{
    // Only button 1 opens a preview of the last saved file, from the cloud when the alert's tag is
    // CloudSaveTag.
    if (buttonIndex != 1 || !alert)
        return;
    Viewers::showPreview(m_lastSelectedFileName, alert->tag == BaseViewController::CloudSaveTag,
        m_mainGridViewController);
}

QString ReportController::toCSV() const
{
    // Converts the last snapshot on the calling thread.
    return QString::fromUtf8(CSVWriter::toCSV(m_snapshot));
}

QByteArray ReportController::toExcelData() const
{
    return ExcelWorkbook::toExcelData(m_snapshot);
}

QString ReportController::htmlTemplate()
{
    initReportResources();
    QFile file(QStringLiteral(":/reports/report.mustache"));
    // Throws rather than returning empty text, so the failure reaches the user through
    // executeBlock.
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("ReportException"),
            tr("The report template could not be read: %1").arg(file.errorString()));
    return QString::fromUtf8(file.readAll());
}

QString ReportController::fillTemplate(
    QString text, const ReportColumns &columns, const QList<float> &widths)
{
    // Columns without a width get 0; %f prints six decimals, so 120 gives "width:120.000000px;".
    auto width = [&widths](qsizetype i) { return double(i < widths.size() ? widths.at(i) : 0.f); };
    QString header;
    QString content;
    qsizetype i = 0;
    for (const auto &[key, title] : columns) {
        // The header's markup stays; its braces are written as character
        // references, so that no header can add a tag to the template.
        QString cell = title;
        cell.replace(QLatin1Char('{'), QLatin1String("&#123;"));
        header += QString::asprintf("<th style=\"width:%fpx;\">\r\n", width(i));
        header += cell + QStringLiteral(" \r\n");
        header += QStringLiteral("</th>\r\n");
        content += QString::asprintf("<td style=\"width:%fpx;\">\r\n", width(i));
        // Each column becomes a Mustache tag named by its key, filled per row from the items that
        // reportsGenerator returns.
        content += QStringLiteral("{{") + key + QStringLiteral("}}\r\n");
        content += QStringLiteral("</td>\r\n");
        ++i;
    }
    text.replace(QStringLiteral("{{{Header}}}"), header);
    text.replace(QStringLiteral("{{{Content}}}"), content);
    return text;
}

float ReportController::luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    // Weighted sum of the channels in 0..1: white gives 1.0 and pure green 0.7152.
    return 0.2126f * float(rgb.redF()) + 0.7152f * float(rgb.greenF())
        + 0.0722f * float(rgb.blueF());
}

QString ReportController::colorHex(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    // Truncates: a channel of 0.5 gives 127, written "7F".
    auto byte = [](float channel) { return int(std::floor(channel * 255)); };
    return QString::asprintf(
        "%02X%02X%02X", byte(rgb.redF()), byte(rgb.greenF()), byte(rgb.blueF()));
}

QVariantMap ReportController::reportValues(const QColor &imageColor, const QColor &toolbarColor,
    const QColor &rowBackColor, float tableWidth, const QString &title, const QString &currentDate)
{
    // The darker of the two theme colours fills the table header, and its text is white below
    // luminance 0.8, otherwise black; pure green (0.7152) gets white text.
    const QColor table
        = luminance(imageColor) < luminance(toolbarColor) ? imageColor : toolbarColor;
    return {
        { QStringLiteral("htmlColorHex"), colorHex(table) },
        { QStringLiteral("headerColorHex"),
            luminance(table) < 0.8f ? QStringLiteral("FFFFFF") : QStringLiteral("000000") },
        { QStringLiteral("rowalternateColorHex"), colorHex(rowBackColor) },
        { QStringLiteral("tableWidth"), QString::asprintf("%f", double(tableWidth)) },
        { QStringLiteral("title"), title },
        { QStringLiteral("currentDate"), currentDate },
    };
}

QVariant ReportController::reportsGenerator(PRKGenerator *, const QString &, const QString &tag,
    quint64, quint64 offset, quint64 itemsCount)
{
    if (tag != QLatin1String("items"))
        return m_reportParameters.value(tag);
    QVariantList items;
    if (offset >= m_snapshot.rowCount)
        return items;
    // Clamped to the rows left: with 250 rows, offset 200 and 100 asked, 50 rows are returned.
    const quint64 count = std::min(itemsCount, m_snapshot.rowCount - offset);
    const QList<QString> keys = m_snapshot.columns.keys();
    items.reserve(qsizetype(count));
    QString text;
    for (quint64 row = offset; row < offset + count; ++row) {
        QVariantMap item;
        for (qsizetype column = 0; column < keys.size(); ++column) {
            // The i-th key is filled from column i of the rows, through one reused text buffer.
            m_snapshot.rows->text(row, int(column), text);
            item.insert(keys.at(column), text);
        }
        items.append(item);
    }
    return items;
}

void ReportController::reportsGeneratorDidFinishRenderingWithData(
    PRKGenerator *, const QByteArray &data)
{
    guarded([&] {
        // The saved code decides what happens to the PDF bytes; any other code just ends the
        // export.
        switch (m_lastClickedButton) {
        case MailPDF:
            mail(data, QStringLiteral("application/pdf"), QStringLiteral("pdf"));
            break;
        case SavePDF:
            saveFile(m_lastSelectedFileName, data, false);
            break;
        case CloudPDF:
            saveFile(m_lastSelectedFileName, data, true);
            break;
        default:
            finish();
        }
    });
}

void ReportController::reportsGeneratorDidFail(PRKGenerator *, const QString &message)
{
    // The export is ended before the message is shown.
    finish();
    MessageHelper::ShowMessage(message, true);
}
