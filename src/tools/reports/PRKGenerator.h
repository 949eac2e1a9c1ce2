#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class PRKGeneratorDataSource;
class PRKGeneratorDelegate;
class PRKSectionDocument;
class QBuffer;
class QPainter;
class QPdfWriter;

// Turns a report template (Mustache text with the sections documentHeader,
// pageHeader, pageContent and pageFooter, the tag pageNumber and the row list
// `items`) into a paginated PDF, one page at a time. For each page it renders
// the template for a trial number of rows, cuts the rendering into its
// header, content and footer parts, lays each out with QTextDocument and
// keeps the largest number of rows (at most itemsPerPage) whose content fits
// between header and footer: every page is tried with the most rows first,
// then the count is halved until the rows fit and raised by one until they
// overflow. The rows of a page are always laid out once more with exactly
// the count that the page takes. A row taller than a page goes alone on its
// page.
//
// One shared instance; one report at a time: a request while a report is
// under way is refused with a message. Each step runs as its own pass of the
// main event loop, so the application stays responsive while it works. Main
// thread only.
class PRKGenerator : public QObject
{
    Q_OBJECT
public:
    static PRKGenerator *sharedGenerator();
    // "documentHeader", "pageHeader", "pageContent", "pageFooter", "pageNumber".
    static const QStringList &sectionNames();

    // Starts a report from template text; `width` is the table's width in
    // points, which chooses the page size (pageSizeFor). False, with the
    // reason in `error`, when a report is under way or the template does not
    // compile; then neither delegate call follows.
    bool createReportWithName1(const QString &name, const QString &templateString,
        quint64 itemsPerPage, quint64 totalItems, int pageOrientation,
        PRKGeneratorDataSource *dataSource, PRKGeneratorDelegate *delegate, QString *error,
        float width);
    // The same from the template file at the path, the page size chosen by
    // the orientation alone.
    bool createReportWithName(const QString &name, const QString &templateURLString,
        quint64 itemsPerPage, quint64 totalItems, int pageOrientation,
        PRKGeneratorDataSource *dataSource, PRKGeneratorDelegate *delegate, QString *error);

    bool isBusy() const { return m_state != nullptr; }
    // What a request hears while a report is under way.
    static QString busyMessage();

    // Above 1000 points of table: that width (at most 2000) x 1000; else
    // 1000 x 800 for any orientation but 0, and 800 x 1000 for 0.
    static QSizeF pageSizeFor(float width, int orientation, bool byWidth = true);

    // Replaces the content measure: whether `count` rows from the page's
    // first row fit. While set, every trial of the page search is decided by
    // it (tests follow the search with it); nullptr returns to layout.
    using FitsOverride = std::function<bool(quint64 firstRow, quint64 count)>;
    void setFitsOverride(FitsOverride fits) { m_fitsOverride = std::move(fits); }
    // Off: every page is searched one layout per count tried, as described
    // above, without reading the likely count off the first layout (on by
    // default; both take the same counts).
    void setPrediction(bool on) { m_prediction = on; }
    // The counts tried for each page of the last report, in order.
    QList<QList<quint64>> triedCounts() const { return m_tried; }

    // The page being built (from 1), its first row, and the count tried.
    quint64 currentReportPage() const;
    quint64 remainingItems() const;
    quint64 currentNumberOfItems() const;

    // The "report" template's room: a margin of 20 points on every side,
    // and the gap that a header or footer keeps below or above it.
    static constexpr qreal Margin = 20;
    static constexpr qreal SectionGap = 20;

private:
    struct State;
    struct Trial;

    explicit PRKGenerator(QObject *parent = nullptr);
    ~PRKGenerator() override;

    bool start(const QString &name, const QString &templateString, quint64 itemsPerPage,
        quint64 totalItems, const QSizeF &pageSize, PRKGeneratorDataSource *dataSource,
        PRKGeneratorDelegate *delegate, QString *error);
    void schedule(void (PRKGenerator::*step)());
    void createPage();
    void searchPage();
    std::unique_ptr<Trial> renderTrial(quint64 count);
    bool fits(Trial &trial);
    quint64 predictFit(const Trial &trial) const;
    void drawPage(Trial &trial);
    void closePdfContext();
    void fail(const QString &message);
    void finish(const QByteArray *data, const QString &message);

    std::unique_ptr<State> m_state;
    FitsOverride m_fitsOverride;
    bool m_prediction = true;
    QList<QList<quint64>> m_tried;
};
