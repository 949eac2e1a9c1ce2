/*
 * Answers a paged call over rows held in memory: page() turns the request's filters into
 * Conditions, keeps the rows for which matches() holds, stable-sorts them by the requested
 * columns, cuts out one page and builds the reply through reply(), which all() also uses
 * unfiltered. holds() tests one filter against one cell, compareCells() orders cells for sorting,
 * and both fall back on DemoSql's textOf().
 */
#include "demo/bridge/DemoTable.h"

#include "demo/bridge/DemoSql.h"

#include <algorithm>

namespace {

using DemoSql::textOf;

const QStringList &comparisons()
{
    static const QStringList words { QStringLiteral("Equal To"), QStringLiteral("Not Equal To"),
        QStringLiteral("Greater Than"), QStringLiteral("Greater Than or Equal To"),
        QStringLiteral("Less Than"), QStringLiteral("Less Than or Equal To"),
        QStringLiteral("Contains"), QStringLiteral("Not Contains") };
    return words;
}

bool isNull(const QJsonValue &value)
{
    // An absent Value key, read as Undefined, behaves like JSON null.
    return value.isNull() || value.isUndefined();
}

// Orders two cells: nulls first, numbers by value, texts ignoring case.
int compareCells(const QJsonValue &a, const QJsonValue &b)
{
    if (isNull(a) || isNull(b))
        return int(!isNull(a)) - int(!isNull(b));
    if (a.isDouble() && b.isDouble()) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Mixed kinds compare as text, so the number 10 against the text "9" gives a negative result
    // because '1' sorts before '9'.
    return QString::compare(textOf(a), textOf(b), Qt::CaseInsensitive);
}

} // namespace

DemoTable::DemoTable(const QString &name, const QList<Column> &columns)
    : m_name(name)
    , m_columns(columns)
{
}

int DemoTable::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).name == name)
            return i;
    }
    return -1;
}

void DemoTable::addRow(const QJsonArray &cells)
{
    QJsonArray row = cells;
    // Padding keeps every row at least as long as the columns, so any index from columnIndex()
    // reads a real cell; surplus cells are kept but never reported.
    while (row.size() < m_columns.size())
        row.append(QJsonValue::Null);
    m_rows.append(row);
}

bool DemoTable::conditions(const QJsonArray &filters, QList<Condition> *out, QString *error) const
{
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QJsonObject filter = filters.at(i).toObject();
        Condition condition;
        const QString column = filter.value(QStringLiteral("Column")).toString();
        condition.column = columnIndex(column);
        // The first bad filter fails the whole list, though *out may already hold the conditions
        // before it.
        if (condition.column < 0) {
            *error = QStringLiteral("Invalid column name '%1'.").arg(column);
            return false;
        }
        condition.comparison = filter.value(QStringLiteral("Operator")).toString();
        if (!comparisons().contains(condition.comparison)) {
            *error = QStringLiteral("Filter %1 has no known operator (\"%2\").")
                         .arg(i + 1)
                         .arg(condition.comparison);
            return false;
        }
        condition.value = filter.value(QStringLiteral("Value"));
        condition.orBefore
            = i > 0 && filter.value(QStringLiteral("AndOr")).toString() == QLatin1String("Or");
        out->append(condition);
    }
    return true;
}

bool DemoTable::holds(const QJsonValue &cell, const Condition &condition)
{
    const QString &word = condition.comparison;
    const bool equal = word == QLatin1String("Equal To");
    // Equal To or Not Equal To with a null value tests the cell for null, like IS NULL and IS NOT
    // NULL; any other operator with a null value compares against its empty text.
    if (isNull(condition.value) && (equal || word == QLatin1String("Not Equal To")))
        return isNull(cell) == equal;
    if (isNull(cell))
        return false; // as SQL compares with NULL
    // Both Contains words end in "Contains"; a leading "Not" inverts the result.
    if (word.endsWith(QLatin1String("Contains"))) {
        const bool found = textOf(cell).contains(textOf(condition.value), Qt::CaseInsensitive);
        return word.startsWith(QLatin1String("Not")) ? !found : found;
    }
    int order = 0;
    bool number = false;
    // The comparison is numeric only when the cell is a JSON number and the value's text parses as
    // one: cell 5 against "10" gives -1, while a text cell "5" against "10" compares as text and
    // gives 1.
    const double value = textOf(condition.value).toDouble(&number);
    if (cell.isDouble() && number)
        order = cell.toDouble() < value ? -1 : (cell.toDouble() > value ? 1 : 0);
    else
        order = QString::compare(textOf(cell), textOf(condition.value), Qt::CaseInsensitive);
    if (equal)
        return order == 0;
    if (word == QLatin1String("Not Equal To"))
        return order != 0;
    if (word == QLatin1String("Greater Than"))
        return order > 0;
    if (word == QLatin1String("Greater Than or Equal To"))
        return order >= 0;
    if (word == QLatin1String("Less Than"))
        return order < 0;
    // Only Less Than or Equal To is left, since conditions() admits nothing else.
    return order <= 0;
}

bool DemoTable::matches(const QJsonArray &row, const QList<Condition> &conditions)
{
    // Groups of "And" joined by "Or".
    bool any = false;
    // group is the current run of And terms, any whether a finished run held: for A and B or C,
    // the run A and B closes into any when C's orBefore is seen, and the result is any || group.
    bool group = true;
    for (const Condition &condition : conditions) {
        if (condition.orBefore) {
            any = any || group;
            group = true;
        }
        group = group && holds(row.at(condition.column), condition);
    }
    return conditions.isEmpty() || any || group;
}

QJsonObject DemoTable::page(const BridgeDouble::Request &request) const
{
    const BridgeDouble::Request::PageAsk ask = request.pageAsk();
    qint64 page = ask.page;
    const qint64 pageSize = ask.pageSize;
    const QJsonArray &filters = ask.filters;
    const QJsonArray &sorts = ask.sorts;

    QList<Condition> where;
    QString error;
    if (!conditions(filters, &where, &error))
        return BridgeDouble::failure(error);
    QList<QPair<int, bool>> order;
    for (qsizetype i = 0; i < sorts.size(); ++i) {
        const QJsonObject sort = sorts.at(i).toObject();
        const QString column = sort.value(QStringLiteral("Column")).toString();
        const int index = columnIndex(column);
        if (index < 0)
            return BridgeDouble::failure(QStringLiteral("Invalid column name '%1'.").arg(column));
        order.append({ index, sort.value(QStringLiteral("Ascending")).toBool(true) });
    }

    QList<QJsonArray> rows;
    for (const QJsonArray &row : m_rows) {
        if (matches(row, where))
            rows.append(row);
    }
    // A stable sort keeps the stored order among rows equal in every sort column, and leaves all
    // rows in place when there are no sorts.
    std::stable_sort(rows.begin(), rows.end(), [&order](const QJsonArray &a, const QJsonArray &b) {
        for (const auto &[column, ascending] : order) {
            const int compared = compareCells(a.at(column), b.at(column));
            if (compared != 0)
                return ascending ? compared < 0 : compared > 0;
        }
        return false;
    });

    qint64 totalPages = 1;
    if (pageSize > 0) {
        // Ceiling division with at least one page: 25 rows at 10 per page give 3 pages, 0 rows
        // give 1, and a request for page 7 is clamped to page 3, rows 20 to 24.
        totalPages = std::max<qint64>(1, (rows.size() + pageSize - 1) / pageSize);
        page = std::clamp<qint64>(page, 1, totalPages);
        rows = rows.mid((page - 1) * pageSize, pageSize);
    } else {
        page = 1;
    }

    // Filters and sorts go into the Id, so the same call with another filter or order gets a
    // different Id.
    const QString id = request.queryId(QJsonArray { filters, sorts });
    return reply(rows, page, totalPages, id);
}

QJsonObject DemoTable::all() const
{
    return reply(m_rows, 1, 1, QString());
}

QJsonObject DemoTable::reply(
    const QList<QJsonArray> &rows, qint64 currentPage, qint64 totalPages, const QString &id) const
{
    QJsonArray columns;
    for (int i = 0; i < m_columns.size(); ++i) {
        columns.append(QJsonObject { { QStringLiteral("Name"), m_columns.at(i).name },
            { QStringLiteral("Header"), m_columns.at(i).name },
            { QStringLiteral("Type"), m_columns.at(i).type }, { QStringLiteral("Order"), i + 1 },
            { QStringLiteral("Length"), 0 }, { QStringLiteral("Hide"), QStringLiteral("N") } });
    }
    QJsonArray rowList;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QJsonArray cells;
        for (int c = 0; c < m_columns.size(); ++c) {
            // Each cell names its column by its 1-based Order, the same number the column list
            // gives it.
            cells.append(QJsonObject { { QStringLiteral("Column"), c + 1 },
                { QStringLiteral("Value"), rows.at(r).at(c) } });
        }
        rowList.append(QJsonObject {
            { QStringLiteral("Order"), r + 1 }, { QStringLiteral("Columns"), cells } });
    }
    const QJsonObject table { { QStringLiteral("Name"), m_name },
        { QStringLiteral("CurrentPage"), currentPage },
        { QStringLiteral("TotalPages"), totalPages }, { QStringLiteral("Columns"), columns },
        { QStringLiteral("Rows"), rowList } };
    QJsonObject body { { QStringLiteral("Success"), true },
        { QStringLiteral("Message"), QString() },
        { QStringLiteral("Tables"), QJsonArray { table } } };
    if (!id.isEmpty())
        body.insert(QStringLiteral("Id"), id);
    return body;
}
