/*
 * Renders a paged PDF report from a mustache template and a data source, one step per event-loop
 * turn. start compiles the template, sets up State and queues createPage. createPage asks the data
 * source for the page's rows and queues searchPage. searchPage renders Trials of the page for
 * different row counts and measures each with fits until it finds the largest count that fits; it
 * then draws that count with drawPage and queues createPage again. This repeats until
 * closePdfContext hands the PDF to the delegate through finish. m_state exists from start until
 * finish, and while it exists any further start fails with busyMessage. ReportContext resolves the
 * template's names through State's sections, rows and cached data-source values.
 */
#include "tools/reports/PRKGenerator.h"

#include "tools/reports/PRKGeneratorDataSource.h"
#include "tools/reports/PRKGeneratorDelegate.h"
#include "tools/reports/PRKSectionDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QMutex>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>

#include <kainjow/mustache.hpp>

#include <map>
#include <vector>

namespace mustache = kainjow::mustache;

namespace {

QString toQString(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string toStd(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

// Removes every occurrence of each text; an empty text removes nothing.
QString without(QString text, std::initializer_list<const QString *> parts)
{
    // For example, removing "B" from "ABCB" gives "AC".
    for (const QString *part : parts) {
        if (!part->isEmpty())
            text.remove(*part);
    }
    return text;
}

// QTextDocument keeps a cell's width="N" but not a CSS width: the template's
// style="width:Npx;" becomes the attribute before the text is compiled. The
// widths are points, and QTextDocument's pixels are 1/96 inch: each is
// scaled by `factor` on the way.
QString withWidthAttributes(const QString &text, qreal factor)
{
    // For example, style="width:72px;" with a factor of 96/72 becomes width="96.000". Only a style
    // attribute that holds nothing but a width matches; any other style is left as it is.
    static const QRegularExpression cssWidth(QStringLiteral("style=\"width:\\s*([0-9.]+)px;?\""));
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    // Text between matches is copied unchanged, so the rest of the template survives.
    for (const QRegularExpressionMatch &match : cssWidth.globalMatch(text)) {
        out += QStringView(text).sliced(done, match.capturedStart() - done);
        out += QStringLiteral("width=\"%1\"")
                   .arg(match.captured(1).toDouble() * factor, 0, 'f', 3);
        done = match.capturedEnd();
    }
    out += QStringView(text).sliced(done);
    return out;
}

// Points to QTextDocument's pixels.
constexpr qreal PixelsPerPoint = 96.0 / 72.0;

// The table of a content page that holds the rows: the one with the most.
QTextTable *rowsTable(QTextFrame *frame, QTextTable *best = nullptr)
{
    // Nested frames are searched too; when row counts are equal, the table found first is kept.
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child)) {
            if (!best || table->rows() > best->rows())
                best = table;
        }
        best = rowsTable(child, best);
    }
    return best;
}

} // namespace

// The template's look-ups, as valueForKey of the generator: the section
// names answer the generator's own rendering objects, "items" the rows of the
// trial, anything else the data source's value (asked once a page).
class ReportContext : public mustache::basic_context<std::string>
{
public:
    void push(const mustache::data *data) override { m_stack.push_back(data); }
    void pop() override { m_stack.pop_back(); }
    const mustache::data *get(const std::string &name) const override
    {
        // Pushed data is searched innermost first, and lookup is asked only when none of it knows
        // the name.
        for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
            if (const mustache::data *found = (*it)->get(name))
                return found;
        }
        return lookup ? lookup(name) : nullptr;
    }
    // Partials are not supported: a partial name always resolves to nothing.
    const mustache::data *get_partial(const std::string &) const override { return nullptr; }

    // Set by start, and holds raw pointers into the generator's State.
    std::function<const mustache::data *(const std::string &)> lookup;

private:
    std::vector<const mustache::data *> m_stack;
};

struct PRKGenerator::State
{
    QString name;
    std::unique_ptr<mustache::mustache> compiled;
    PRKGeneratorDataSource *dataSource = nullptr;
    QPointer<QObject> dataSourceObject;
    bool guardedDataSource = false;
    PRKGeneratorDelegate *delegate = nullptr;
    QPointer<QObject> delegateObject;
    bool guardedDelegate = false;
    QSizeF pageSize;

    // The 1-based number of the page being rendered.
    quint64 currentReportPage = 0;
    quint64 currentReportItemsPerPage = 0;
    quint64 currentReportTotalItems = 0;
    quint64 currentNumberOfItems = 0;
    // Rows already drawn on earlier pages; searchPage adds each page's rows.
    quint64 remainingItems = 0;
    quint64 pagesDrawn = 0;

    // The PDF's bytes land here through buffer.
    QByteArray currentReportData;
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;

    ReportContext context;
    std::map<std::string, mustache::data> sections;
    // The data source's answers for the current page; createPage clears it.
    std::map<std::string, mustache::data> values;
    // The row objects the data source gave for the current page, from which each trial takes its
    // first rows.
    std::vector<mustache::data> pageRows;
    mustache::data items { mustache::data::type::list };
    // The text each section produced in the latest render.
    QMap<QString, QString> renderedTags;

    // The last header and footer laid out: they rarely change between the
    // trials of a page.
    QString headerHtml;
    std::shared_ptr<PRKSectionDocument> header;
    QString footerHtml;
    std::shared_ptr<PRKSectionDocument> footer;

    qreal printableWidth() const { return pageSize.width() - 2 * Margin; }
    quint64 rowsLeft() const
    {
        // For example, 45 rows in all with 40 drawn leaves 5; the result never goes below zero.
        return currentReportTotalItems > remainingItems ? currentReportTotalItems - remainingItems
                                                        : 0;
    }
};

// One rendering of the current page for a number of rows, cut into its
// three parts, and (once measured) whether its content fits.
struct PRKGenerator::Trial
{
    quint64 count = 0; // rows asked for
    quint64 rows = 0; // rows rendered: the count, or fewer at the end
    QString contentHtml;
    std::unique_ptr<PRKSectionDocument> content;
    std::shared_ptr<PRKSectionDocument> header;
    std::shared_ptr<PRKSectionDocument> footer;
    qreal headerHeight = 0;
    qreal footerHeight = 0;
    qreal contentHeight = 0;
    // The height left for content once both margins, the header and the footer are taken off the
    // page.
    qreal room = 0;
    bool fit = false;
};

PRKGenerator::PRKGenerator(QObject *parent)
    : QObject(parent)
{
}

PRKGenerator::~PRKGenerator() = default;

PRKGenerator *PRKGenerator::sharedGenerator()
{
    // Created on the first call, under a mutex, and parented to the application object, so it
    // lives as long as that object.
    static QMutex lock;
    static PRKGenerator *shared = nullptr;
    QMutexLocker locker(&lock);
    if (!shared)
        shared = new PRKGenerator(QCoreApplication::instance());
    return shared;
}

const QStringList &PRKGenerator::sectionNames()
{
    static const QStringList names { QStringLiteral("documentHeader"),
        QStringLiteral("pageHeader"), QStringLiteral("pageContent"), QStringLiteral("pageFooter"),
        QStringLiteral("pageNumber") };
    return names;
}

QSizeF PRKGenerator::pageSizeFor(float width, int orientation, bool byWidth)
{
    // For example, a width of 1500 gives 1500 by 1000, and 2500 gives 2000 by 1000. Narrower
    // tables, or byWidth false, get 1000 by 800 for any non-zero orientation and 800 by 1000 for
    // zero.
    if (byWidth && width > 1000)
        return QSizeF(std::min(width, 2000.f), 1000);
    return orientation != 0 ? QSizeF(1000, 800) : QSizeF(800, 1000);
}

QString PRKGenerator::busyMessage()
{
    return tr("A report is being prepared. Please try again when it is done.");
}

quint64 PRKGenerator::currentReportPage() const
{
    return m_state ? m_state->currentReportPage : 0;
}

quint64 PRKGenerator::remainingItems() const
{
    return m_state ? m_state->remainingItems : 0;
}

quint64 PRKGenerator::currentNumberOfItems() const
{
    return m_state ? m_state->currentNumberOfItems : 0;
}

bool PRKGenerator::createReportWithName1(const QString &name, const QString &templateString,
    quint64 itemsPerPage, quint64 totalItems, int pageOrientation,
    PRKGeneratorDataSource *dataSource, PRKGeneratorDelegate *delegate, QString *error,
    float width)
{
    // A table wider than the page's printable width is narrowed to it.
    const QSizeF page = pageSizeFor(width, pageOrientation);
    const qreal printable = page.width() - 2 * Margin;
    // For example, a 2500-wide table gets a 2000-wide page, and its widths shrink by (2000 −
    // 2·Margin)/2500 on top of the point-to-pixel scale.
    const qreal fit = width > printable ? printable / width : 1;
    return start(name, withWidthAttributes(templateString, PixelsPerPoint * fit), itemsPerPage,
        totalItems, page, dataSource, delegate, error);
}

bool PRKGenerator::createReportWithName(const QString &name, const QString &templateURLString,
    quint64 itemsPerPage, quint64 totalItems, int pageOrientation,
    PRKGeneratorDataSource *dataSource, PRKGeneratorDelegate *delegate, QString *error)
{
    // The template is read from a file path as UTF-8 and always gets the page size for its
    // orientation, whatever its widths.
    QFile file(templateURLString);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return start(name, withWidthAttributes(QString::fromUtf8(file.readAll()), PixelsPerPoint),
        itemsPerPage, totalItems, pageSizeFor(0, pageOrientation, false), dataSource, delegate,
        error);
}

bool PRKGenerator::start(const QString &name, const QString &templateString, quint64 itemsPerPage,
    quint64 totalItems, const QSizeF &pageSize, PRKGeneratorDataSource *dataSource,
    PRKGeneratorDelegate *delegate, QString *error)
{
    // Only one report runs at a time; a second one fails at once with busyMessage.
    if (m_state) {
        if (error)
            *error = busyMessage();
        return false;
    }
    auto state = std::make_unique<State>();
    // Compiling first reports template syntax errors before anything is queued.
    state->compiled = std::make_unique<mustache::mustache>(toStd(templateString));
    if (!state->compiled->is_valid()) {
        if (error)
            *error = tr("The report template is not valid: %1")
                         .arg(toQString(state->compiled->error_message()));
        return false;
    }
    state->name = name;
    state->dataSource = dataSource;
    // A data source or delegate that is also a QObject is watched through a QPointer, and is no
    // longer called once it is deleted. Any other one is called through its raw pointer.
    state->dataSourceObject = dynamic_cast<QObject *>(dataSource);
    state->guardedDataSource = state->dataSourceObject != nullptr;
    state->delegate = delegate;
    state->delegateObject = dynamic_cast<QObject *>(delegate);
    state->guardedDelegate = state->delegateObject != nullptr;
    state->pageSize = pageSize;
    // Zero items per page becomes 1, so every page asks for at least one row.
    state->currentReportItemsPerPage = std::max<quint64>(itemsPerPage, 1);
    state->currentReportTotalItems = totalItems;
    state->currentNumberOfItems = state->currentReportItemsPerPage;

    state->buffer.setBuffer(&state->currentReportData);
    state->buffer.open(QIODevice::WriteOnly);
    state->writer = std::make_unique<QPdfWriter>(&state->buffer);
    // At 72 dots per inch a unit is one point, which matches the page size in points. The margins
    // are zero because drawPage places Margin itself.
    state->writer->setResolution(72);
    state->writer->setPageSize(QPageSize(pageSize, QPageSize::Point));
    state->writer->setPageMargins(QMarginsF(0, 0, 0, 0));

    State *s = state.get();
    for (const QString &section : sectionNames()) {
        const std::string key = toStd(section);
        if (section == QLatin1String("pageNumber")) {
            // The pageNumber tag renders the current page number and records it.
            s->sections.emplace(key, mustache::data(mustache::lambda([s](const std::string &) {
                const std::string number = std::to_string(s->currentReportPage);
                s->renderedTags.insert(QStringLiteral("pageNumber"), toQString(number));
                return number;
            })));
            continue;
        }
        s->sections.emplace(key,
            mustache::data(mustache::lambda2(
                [s, section](const std::string &text, const mustache::renderer &render) {
                    // The document header shows on the first page only.
                    const bool hidden
                        = section == QLatin1String("documentHeader") && s->currentReportPage >= 2;
                    // Every other section renders its inner text and records the result, so that
                    // renderTrial can cut the page into parts by those texts.
                    const std::string out = hidden ? std::string() : render(text);
                    s->renderedTags.insert(section, toQString(out));
                    return out;
                })));
    }
    // These lambdas hold a raw State pointer. The State stays in m_state until finish or
    // searchPage drops it, and no render happens after that.
    s->context.lookup = [this, s](const std::string &key) -> const mustache::data * {
        if (const auto section = s->sections.find(key); section != s->sections.end())
            return &section->second;
        if (key == "items")
            return &s->items;
        // A name asked again on the same page is answered from the cache, not from the data
        // source; a name cached as a list resolves to nothing.
        if (const auto known = s->values.find(key); known != s->values.end())
            return known->second.is_string() ? &known->second : nullptr;
        QVariant value;
        if (s->dataSource && (!s->guardedDataSource || s->dataSourceObject))
            value = s->dataSource->reportsGenerator(this, s->name, toQString(key),
                s->currentReportPage, s->remainingItems, s->currentNumberOfItems);
        // A key without a value renders as nothing; remembered as a list.
        auto stored = s->values.emplace(key,
            value.isValid() ? mustache::data(toStd(value.toString()))
                            : mustache::data(mustache::data::type::list));
        return stored.first->second.is_string() ? &stored.first->second : nullptr;
    };
    m_state = std::move(state);
    // m_tried records the row counts measured, one list for each page searched.
    m_tried.clear();
    schedule(&PRKGenerator::createPage);
    return true;
}

void PRKGenerator::schedule(void (PRKGenerator::*step)())
{
    // The step is queued, so each one runs on a later event-loop turn and the interface can update
    // between pages.
    QMetaObject::invokeMethod(this, step, Qt::QueuedConnection);
}

void PRKGenerator::createPage()
{
    State *s = m_state.get();
    if (!s)
        return;
    // The report is done when every row is drawn and at least one page exists, so a report with no
    // rows still gets one page.
    if (s->remainingItems >= s->currentReportTotalItems && s->pagesDrawn > 0) {
        schedule(&PRKGenerator::closePdfContext);
        return;
    }
    s->currentReportPage = s->pagesDrawn + 1;
    // Clearing the cached values makes each page ask the data source afresh.
    s->values.clear();
    // The rows this page may take, asked once for the page.
    s->pageRows.clear();
    // For example, with 45 rows in all, 20 a page and 40 drawn, most is 5.
    const quint64 most = std::min(s->currentReportItemsPerPage, s->rowsLeft());
    if (most > 0 && s->dataSource && (!s->guardedDataSource || s->dataSourceObject)) {
        // The "items" answer is read as a list of maps. Each map becomes a row object of strings,
        // so each value shows as its QVariant::toString text.
        const QVariantList rows = s->dataSource
                                      ->reportsGenerator(this, s->name, QStringLiteral("items"),
                                          s->currentReportPage, s->remainingItems, most)
                                      .toList();
        s->pageRows.reserve(size_t(rows.size()));
        for (const QVariant &row : rows) {
            mustache::data object(mustache::data::type::object);
            const QVariantMap cells = row.toMap();
            for (auto it = cells.constBegin(); it != cells.constEnd(); ++it)
                object.set(toStd(it.key()), mustache::data(toStd(it.value().toString())));
            s->pageRows.push_back(std::move(object));
        }
    }
    schedule(&PRKGenerator::searchPage);
}

std::unique_ptr<PRKGenerator::Trial> PRKGenerator::renderTrial(quint64 count)
{
    State *s = m_state.get();
    auto trial = std::make_unique<Trial>();
    trial->count = count;
    // rows is capped both by the rows left and by the rows the data source returned, so a short
    // answer renders fewer rows.
    trial->rows = std::min<quint64>({ count, s->rowsLeft(), quint64(s->pageRows.size()) });
    // The data source is told this count for any value it is asked during this render.
    s->currentNumberOfItems = count;
    s->items = mustache::data(mustache::data::type::list);
    for (quint64 i = 0; i < trial->rows; ++i)
        s->items.push_back(s->pageRows[size_t(i)]);
    s->renderedTags.clear();
    const QString page = toQString(s->compiled->render(s->context));
    // A render error is thrown so that searchPage's catch turns it into a failure.
    if (!s->compiled->is_valid())
        throw std::runtime_error(s->compiled->error_message());

    const QString documentHeader = s->renderedTags.value(QStringLiteral("documentHeader"));
    const QString pageHeader = s->renderedTags.value(QStringLiteral("pageHeader"));
    const QString pageContent = s->renderedTags.value(QStringLiteral("pageContent"));
    const QString pageFooter = s->renderedTags.value(QStringLiteral("pageFooter"));
    // Each part is the whole page with the other sections' texts removed, so template text outside
    // the sections stays in every part.
    const QString headerHtml = without(page, { &pageContent, &pageFooter });
    const QString footerHtml = without(page, { &documentHeader, &pageHeader, &pageContent });
    trial->contentHtml = without(page, { &documentHeader, &pageHeader, &pageFooter });

    const qreal width = s->printableWidth();
    // The header and footer are laid out again only when their HTML changed; trials share them
    // through shared pointers.
    if (!s->header || headerHtml != s->headerHtml) {
        s->header = std::make_shared<PRKSectionDocument>(headerHtml, width, s->writer.get());
        s->headerHtml = headerHtml;
    }
    if (!s->footer || footerHtml != s->footerHtml) {
        s->footer = std::make_shared<PRKSectionDocument>(footerHtml, width, s->writer.get());
        s->footerHtml = footerHtml;
    }
    trial->header = s->header;
    trial->footer = s->footer;
    // The header and footer each take their height plus SectionGap, and room is what remains of
    // the page height once both margins and both sections are taken off.
    trial->headerHeight = s->header->height() + SectionGap;
    trial->footerHeight = s->footer->height() + SectionGap;
    trial->room = s->pageSize.height() - 2 * Margin - trial->headerHeight - trial->footerHeight;
    return trial;
}

bool PRKGenerator::fits(Trial &trial)
{
    State *s = m_state.get();
    // Appends to the list that searchPage opened for this page.
    m_tried.last().append(trial.count);
    // An override replaces layout with a call given the rows drawn so far and the trial's rows; no
    // content document is made in that case.
    if (m_fitsOverride) {
        trial.fit = m_fitsOverride(s->remainingItems, trial.rows);
        return trial.fit;
    }
    trial.content = std::make_unique<PRKSectionDocument>(
        trial.contentHtml, s->printableWidth(), s->writer.get());
    trial.contentHeight = trial.content->height();
    trial.fit = trial.contentHeight <= trial.room;
    return trial.fit;
}

namespace {

// The top of each row of the table (by its first cell's first line) and,
// past the last row, where one more row would begin.
QList<qreal> rowTops(QTextDocument *document, QTextTable *table)
{
    // A row's top is the highest first line among its cells, and its bottom is the lowest last
    // line.
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    QList<qreal> tops;
    QList<qreal> bottoms;
    for (int r = 0; r < table->rows(); ++r) {
        qreal top = std::numeric_limits<qreal>::max();
        qreal bottom = 0;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            const QRectF first = layout->blockBoundingRect(cell.firstCursorPosition().block());
            const QRectF last = layout->blockBoundingRect(cell.lastCursorPosition().block());
            top = std::min(top, first.top());
            bottom = std::max(bottom, last.bottom());
        }
        tops.append(top);
        bottoms.append(bottom);
    }
    // For example, tops 0 and 20 with bottoms 18 and 38 give a gap of 20 − 18 = 2, which is added
    // past the last bottom: 40 is where a third row would start. With one row, nothing is added.
    if (tops.size() >= 2)
        tops.append(bottoms.last() + (tops.at(tops.size() - 1) - bottoms.at(bottoms.size() - 2)));
    return tops;
}

// The left edge of each cell of the table's first row: equal edges mean
// equal column widths.
QList<qreal> columnEdges(QTextDocument *document)
{
    QList<qreal> edges;
    QTextTable *table = rowsTable(document->rootFrame());
    // With no table the list is empty, so two documents without tables compare as equal.
    if (!table)
        return edges;
    for (int c = 0; c < table->columns(); ++c)
        edges.append(document->documentLayout()
                         ->blockBoundingRect(table->cellAt(0, c).firstCursorPosition().block())
                         .left());
    return edges;
}

bool sameEdges(const QList<qreal> &a, const QList<qreal> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Edges within 0.01 count as equal, so rounding in layout does not split two equal
        // layouts.
        if (std::abs(a.at(i) - b.at(i)) > 0.01)
            return false;
    }
    return true;
}

} // namespace

quint64 PRKGenerator::predictFit(const Trial &trial) const
{
    // The heights of fewer rows, read off the layout of all of them: the
    // rows below a count's last row come off the whole height.
    QTextTable *table = trial.content ? rowsTable(trial.content->rootFrame()) : nullptr;
    // A prediction needs a table holding at least the trial's rows, and at least two rows; 0 means
    // no prediction.
    if (!table || quint64(table->rows()) < trial.rows || trial.rows < 2)
        return 0;
    const QList<qreal> tops = rowTops(trial.content.get(), table);
    // Rows above the data rows, such as a table header, come first in the table.
    const int headerRows = table->rows() - int(trial.rows);
    const qreal end = tops.last();
    quint64 best = 0;
    for (quint64 k = 1; k < trial.rows; ++k) {
        // For k rows, everything from data row k down is taken off. For example, with a content
        // height of 500, an end of 480 and data row 3 starting at 380, three rows need 500 − (480
        // − 380) = 400.
        const qreal height = trial.contentHeight - (end - tops.at(headerRows + int(k)));
        // The height only grows with k, so the first count that is too tall ends the loop.
        if (height > trial.room)
            break;
        best = k;
    }
    return best;
}

void PRKGenerator::searchPage()
{
    State *s = m_state.get();
    if (!s)
        return;
    // A watched delegate that was deleted ends the report silently: the state is dropped and no
    // further step is queued.
    if (s->guardedDelegate && !s->delegateObject) {
        // Nobody waits for the report any more.
        m_state.reset();
        return;
    }
    try {
        m_tried.append(QList<quint64>());
        const quint64 most = s->currentReportItemsPerPage;
        std::unique_ptr<Trial> taken;

        // The literal search: the most rows first; halve until they fit,
        // then one more at a time until they overflow.
        auto search = [&](quint64 n, quint64 m, bool growing) {
            // The guard limits the loop to 4·most + 8 steps. When they run out, the last count
            // known to fit, or 1 if none did, is taken.
            for (int guard = 0; guard < int(4 * most) + 8; ++guard) {
                if (n == 0) {
                    // Not even one row fits: it goes alone on its page.
                    taken = renderTrial(1);
                    fits(*taken);
                    return;
                }
                std::unique_ptr<Trial> trial = renderTrial(n);
                if (!fits(*trial)) {
                    // Before the first fit the count halves; after it, the count steps back by one
                    // to the last count that fitted.
                    n = growing ? n - 1 : n / 2;
                    continue;
                }
                // A fitting count is taken when it was already known to fit (m == n, the step back
                // after an overflow) or when it holds every row left.
                if (m == n || trial->rows >= s->rowsLeft()) {
                    taken = std::move(trial);
                    return;
                }
                m = n;
                n = n + 1;
                growing = true;
            }
            taken = renderTrial(std::max<quint64>(m, 1));
            fits(*taken);
        };

        std::unique_ptr<Trial> first = renderTrial(most);
        // The full count is taken when it fits, or when there are no rows to render.
        if (fits(*first) || first->rows == 0) {
            taken = std::move(first);
        } else if (m_fitsOverride || !m_prediction || first->rows < 2) {
            // For example, with 20 a page and 7 fitting: 20 fails; search(10, 20) tries 10, which
            // fails, then 5; 5, 6 and 7 fit and the count grows; 8 fails, so the count steps back
            // to 7; 7 fits with m = 7 and is taken.
            search(most / 2, most, false);
        } else {
            // The count that the layout of all the rows points to, then laid
            // out on its own to confirm it.
            const quint64 predicted = predictFit(*first);
            std::unique_ptr<Trial> guess = predicted > 0 ? renderTrial(predicted) : nullptr;
            if (!guess) {
                search(most / 2, most, false);
            } else if (!fits(*guess)) {
                search(most / 2, most, false);
            } else {
                // One more row: its height is known from the whole layout
                // when the columns came out as wide there.
                bool nextFits;
                // When the prediction is one below the full count, the next count is the full one,
                // which is already known not to fit.
                if (predicted + 1 == first->rows) {
                    nextFits = false;
                } else if (sameEdges(columnEdges(first->content.get()),
                               columnEdges(guess->content.get()))) {
                    QTextTable *table = rowsTable(first->content->rootFrame());
                    const QList<qreal> tops = rowTops(first->content.get(), table);
                    // This is the index, in the full layout's table, of the first data row after
                    // the guess's last row.
                    const int row = table->rows() - int(first->rows) + int(predicted);
                    nextFits
                        = guess->contentHeight + (tops.at(row + 1) - tops.at(row)) <= guess->room;
                } else {
                    std::unique_ptr<Trial> next = renderTrial(predicted + 1);
                    nextFits = fits(*next);
                }
                // If one more row fits, growing goes on from predicted + 2, with predicted + 1 as
                // the last known fit; otherwise the prediction is taken.
                if (nextFits)
                    search(predicted + 2, predicted + 1, true);
                else
                    taken = std::move(guess);
            }
        }
        // A page that takes no rows while rows remain would never advance, so the report fails
        // instead.
        if (taken->rows == 0 && s->rowsLeft() > 0)
            throw std::runtime_error("the report's rows could not be read");
        drawPage(*taken);
        s->remainingItems += taken->rows;
        // The count given to the data source goes back to the full page count for the next page.
        s->currentNumberOfItems = most;
        ++s->pagesDrawn;
        schedule(&PRKGenerator::createPage);
    } catch (const std::exception &exception) {
        fail(tr("The report could not be built: %1").arg(QString::fromUtf8(exception.what())));
    }
}

void PRKGenerator::drawPage(Trial &trial)
{
    State *s = m_state.get();
    // Trials measured through the override have no content document yet, so it is laid out here.
    if (!trial.content)
        trial.content = std::make_unique<PRKSectionDocument>(
            trial.contentHtml, s->printableWidth(), s->writer.get());
    // The painter begins on the first page, and each later page starts with newPage.
    if (!s->painter) {
        s->painter = std::make_unique<QPainter>();
        if (!s->painter->begin(s->writer.get()))
            throw std::runtime_error("the PDF could not be started");
    } else {
        s->writer->newPage();
    }
    QPainter &painter = *s->painter;
    const qreal width = s->printableWidth();
    const qreal height = s->pageSize.height();
    painter.save();
    painter.translate(Margin, Margin);
    trial.header->drawContents(&painter, QRectF(0, 0, width, trial.headerHeight));
    painter.translate(0, trial.headerHeight);
    // A row taller than the page is cut at the page's printable area.
    trial.content->drawContents(&painter, QRectF(0, 0, width, std::max<qreal>(trial.room, 0)));
    painter.restore();
    painter.save();
    // The footer sits against the bottom margin. SectionGap is left off its height because the gap
    // is the space above it.
    painter.translate(Margin, height - Margin - (trial.footerHeight - SectionGap));
    trial.footer->drawContents(&painter, QRectF(0, 0, width, trial.footerHeight - SectionGap));
    painter.restore();
}

void PRKGenerator::closePdfContext()
{
    State *s = m_state.get();
    if (!s)
        return;
    if (s->painter)
        s->painter->end();
    // Resetting the writer after the painter ends completes the PDF into the buffer.
    s->writer.reset();
    s->buffer.close();
    // The bytes are copied out of the State, which finish takes over and destroys when it returns.
    const QByteArray data = s->currentReportData;
    finish(&data, QString());
}

void PRKGenerator::fail(const QString &message)
{
    finish(nullptr, message);
}

void PRKGenerator::finish(const QByteArray *data, const QString &message)
{
    // The generator is free again before the delegate hears the end, so that
    // it may start the next report at once.
    std::unique_ptr<State> state = std::move(m_state);
    // Ends a painter that is still active, as after a failure partway through a page.
    if (state->painter && state->painter->isActive())
        state->painter->end();
    // A watched delegate that was deleted hears nothing, and with no delegate the result is
    // dropped.
    if (state->guardedDelegate && !state->delegateObject)
        return;
    if (!state->delegate)
        return;
    if (data)
        state->delegate->reportsGeneratorDidFinishRenderingWithData(this, *data);
    else
        state->delegate->reportsGeneratorDidFail(this, message);
}
