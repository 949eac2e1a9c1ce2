#pragma once

#include "platform/AlertCenter.h"
#include "platform/Error.h"
#include "platform/Saves.h"
#include "tools/reports/PRKGeneratorDataSource.h"
#include "tools/reports/PRKGeneratorDelegate.h"
#include "tools/reports/ReportSnapshot.h"
#include "views/grids/FileBrowserProtocol.h"
#include "views/grids/FileBrowserViewController.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <exception>
#include <functional>
#include <optional>

class BaseViewController;
class FileInfo;
class QObject;

// Runs the exports of a grid: the six-row menu (save or mail CSV, PDF or
// Excel), the save dialog, the snapshot of the report taken on the main
// thread, the background step that builds the file under the grid's
// progress overlay, then the save (with its "Successfully Saved." alert and
// Open) or the mail composer. A CSV or Excel export to a file is written by
// its background step itself, marked as a save under way (Saves) from the
// start, so that it ends whole at the app's end; a PDF export is laid out on
// the window's thread and stops with it (the app's end says so in the
// log). The PDF form is built by the report generator from the "report"
// template.
//
// Made by the application delegate for one grid and its report source, and
// kept there until the next share action; an export under way keeps it alive
// until it has ended (release()). The grid and the source are not owned.
// Main thread only; the background step reads only its snapshot.
class ReportController : public QObject,
                         public FileBrowserProtocol,
                         public AlertViewDelegate,
                         public PRKGeneratorDataSource,
                         public PRKGeneratorDelegate
{
    Q_OBJECT
public:
    // The exports; the menu offers the first six (row index + SaveCSV).
    enum Code : quint32 {
        SaveCSV = 1001,
        SavePDF = 1002,
        SaveXLS = 1003,
        MailCSV = 1004,
        MailPDF = 1005,
        MailXLS = 1006,
        CloudCSV = 1007,
        CloudPDF = 1008,
        CloudXLS = 1009,
    };

    ReportController(
        BaseViewController *parent, ReportProtocol *datasource, QObject *owner = nullptr);
    ~ReportController() override;

    void showMenu();
    // Starts the export of lastClickedButton: the save dialog, or at once.
    void shareHandler(qint64 index);
    void fileBrowseCompleted(const FileInfo &file, FileBrowserViewController *sender) override;
    // Takes the snapshot and runs the export step for lastClickedButton with
    // the chosen file (none for a mail).
    void shareButtonHandler(const std::optional<FileInfo> &file);
    // The save dialog closes: the grid's popup on a tablet, one level of its
    // stack on a phone.
    Q_INVOKABLE void dismissPopup(FileBrowserViewController *browser);
    void alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex) override;

    // The forms of the snapshot.
    QString toCSV() const;
    QByteArray toExcelData() const;
    // The "report" template's text; throws Exception when it cannot be read.
    static QString htmlTemplate();
    // The template text with the header and content cells of the columns in
    // place of {{{Header}}} and {{{Content}}}.
    static QString fillTemplate(
        QString text, const ReportColumns &columns, const QList<float> &widths);
    // The values every part of the template may use.
    static QVariantMap reportValues(const QColor &imageColor, const QColor &toolbarColor,
        const QColor &rowBackColor, float tableWidth, const QString &title,
        const QString &currentDate);
    // "RRGGBB" of a colour; its luminance.
    static QString colorHex(const QColor &colour);
    static float luminance(const QColor &colour);

    // The report generator's data source and delegate.
    QVariant reportsGenerator(PRKGenerator *generator, const QString &report, const QString &tag,
        quint64 page, quint64 offset, quint64 itemsCount) override;
    void reportsGeneratorDidFinishRenderingWithData(
        PRKGenerator *generator, const QByteArray &data) override;
    void reportsGeneratorDidFail(PRKGenerator *generator, const QString &message) override;

    quint32 lastClickedButton() const { return m_lastClickedButton; }
    void setLastClickedButton(quint32 code) { m_lastClickedButton = code; }
    BaseViewController *mainGridViewController() const { return m_mainGridViewController; }
    QString lastSelectedFileName() const { return m_lastSelectedFileName; }
    const ReportSnapshot &snapshot() const { return m_snapshot; }
    QVariantMap reportParameters() const { return m_reportParameters; }
    bool isRunning() const { return m_running; }

    // Let go by its keeper: deleted now, or once the export under way has
    // ended.
    void release();

    // The file name of a report of that title and extension.
    static QString fileNameFor(const QString &title, const QString &extension);
    static constexpr quint64 ItemsPerPage = 100;

private:
    // What a background step hands back to the main thread.
    struct Outcome
    {
        QByteArray data;
        QString text;
        std::exception_ptr failure;
        // The step wrote the file itself: how that went.
        bool written = false;
        Error writeError;
    };
    using Step = std::function<Outcome()>;
    using Completion = std::function<void(Outcome &)>;

    void executeBlock(const Step &step, const Completion &completion);
    void showHud();
    void hideHud();
    void finish();
    void saveFile(const QString &name, const QByteArray &data, bool iCloud);
    // The step wrote the file `name` itself (or failed to, `error`).
    void reportWritten(const QString &name, const Error &error);
    void mail(const QByteArray &data, const QString &mediaType, const QString &extension);
    void generatePDF();

    QPointer<BaseViewController> m_mainGridViewController;
    ReportProtocol *m_reportDataSource = nullptr;
    QPointer<QObject> m_reportDataSourceObject;
    bool m_guardedSource = false;
    ReportSnapshot m_snapshot;
    QVariantMap m_reportParameters;
    QPointer<BaseViewController> m_hudViewController;
    quint32 m_lastClickedButton = 0;
    QString m_lastSelectedFileName;
    bool m_running = false;
    bool m_released = false;
    // A PDF export to a file, under way on the window's thread until its
    // file is written.
    Saves::Pending m_pendingPdf;
};
