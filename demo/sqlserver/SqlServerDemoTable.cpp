/*
 * Keeps a named table of columns and in-memory rows, and turns a paged request into a reply.
 * answer checks each filter's column and operator word and each sort's column, then keeps the rows
 * that accepts lets through. It stable-sorts them by the sort keys, cuts out the requested page
 * and hands the rows to write, which streams them into a MatrixReplyWriter. The local helpers give
 * filters and sorts one value order (nulls first, numbers by value, text by its characters), so
 * filtering and sorting agree. addRow pads or cuts every row to the column count, so later code
 * can index any column of a stored row.
 */
#include "demo/sqlserver/SqlServerDemoTable.h"

#include "demo/bridge/MatrixReplyWriter.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

// The text of a value as a filter compares it.
QString textOf(const QVariant &value)
{
    // Null and invalid values give empty text. Booleans become 1 or 0, the same way writeValue
    // writes them, so a filter value of 1 matches true.
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

// Bool counts as a number, so true compares equal to 1 and sorts after false, which reads as 0.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Negative, zero or positive as a sorts before, with or after b: nulls
// first, numbers by value, text by its characters.
int compare(const QVariant &a, const QVariant &b)
{
    // With one null the result is int(bNull) - int(aNull). For example, a null a against 5 gives 0
    // - 1 = -1, so the null sorts first; two nulls give 0.
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return int(bNull) - int(aNull);
    // Mixed numeric types compare as doubles, so int 2 equals double 2.0. A number against text
    // falls through to text comparison: 10 against "9" compares "10" with "9" and puts 10 first.
    if (isNumber(a) && isNumber(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // QString::compare is case-sensitive here and goes by UTF-16 code units, so "Zeta" sorts
    // before "alpha".
    return QString::compare(textOf(a), textOf(b));
}

// Whether the value passes one filter's comparison with the text.
bool passes(const QVariant &value, const QString &word, const QJsonValue &operand)
{
    const bool null = !value.isValid() || value.isNull();
    const bool operandNull = operand.isNull() || operand.isUndefined();
    // Contains ignores case and never matches a null value, so Not Contains passes every null.
    if (word == QLatin1String("Contains") || word == QLatin1String("Not Contains")) {
        const bool contains
            = !null && textOf(value).contains(operand.toVariant().toString(), Qt::CaseInsensitive);
        return word == QLatin1String("Contains") ? contains : !contains;
    }
    // A null or missing operand only tests for null: Equal To passes null values, Not Equal To
    // passes the rest, and every ordering word fails.
    if (operandNull) {
        if (word == QLatin1String("Equal To"))
            return null;
        if (word == QLatin1String("Not Equal To"))
            return !null;
        return false;
    }
    // Against a real operand a null value fails every word, even though compare would sort it
    // first.
    if (null)
        return false;
    QVariant other = operand.toVariant();
    // For a numeric column a text operand such as "42" becomes 42.0, so compare orders by value
    // instead of comparing "100" with "42" as text. If the text does not parse, the text
    // comparison stands.
    if (isNumber(value)) {
        bool ok = false;
        const double number = other.toString().toDouble(&ok);
        if (ok)
            other = number;
    }
    const int order = compare(value, other);
    if (word == QLatin1String("Equal To"))
        return order == 0;
    if (word == QLatin1String("Not Equal To"))
        return order != 0;
    if (word == QLatin1String("Greater Than"))
        return order > 0;
    if (word == QLatin1String("Greater Than or Equal To"))
        return order >= 0;
    if (word == QLatin1String("Less Than"))
        return order < 0;
    if (word == QLatin1String("Less Than or Equal To"))
        return order <= 0;
    return false;
}

// Picks the writer's cell kind by the value's type, so numbers stay numbers in the reply. Booleans
// go out as integers 1 or 0, and any other type goes out as its toString text.
void writeValue(MatrixReplyWriter &writer, int column, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        writer.nullCell(column);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        writer.integerCell(column, value.toLongLong());
        return;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        writer.unsignedCell(column, value.toULongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        writer.doubleCell(column, value.toDouble());
        return;
    case QMetaType::Bool:
        writer.integerCell(column, value.toBool() ? 1 : 0);
        return;
    default:
        writer.textCell(column, value.toString());
    }
}

// The wire words the filters may use. answer refuses any other word before a row is looked at, so
// passes only ever sees these.
const QStringList &operatorWords()
{
    static const QStringList words { QStringLiteral("Equal To"), QStringLiteral("Not Equal To"),
        QStringLiteral("Greater Than"), QStringLiteral("Greater Than or Equal To"),
        QStringLiteral("Less Than"), QStringLiteral("Less Than or Equal To"),
        QStringLiteral("Contains"), QStringLiteral("Not Contains") };
    return words;
}

} // namespace

SqlServerDemoTable::SqlServerDemoTable(QString name, QList<Column> columns)
    : m_name(std::move(name))
    , m_columns(std::move(columns))
{
}

// Values past the last column are dropped and missing ones padded with invalid variants, which
// read as null. For example, with two columns, {"Orders"} is stored as {"Orders", null}.
void SqlServerDemoTable::addRow(const QVariantList &values)
{
    QVariantList row = values.mid(0, m_columns.size());
    while (row.size() < m_columns.size())
        row.append(QVariant());
    m_rows.append(row);
}

// The match is exact and case-sensitive; with duplicate names the first one wins.
int SqlServerDemoTable::column(const QString &name) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).name == name)
            return int(i);
    }
    return -1;
}

// Success false, the message as the call's message, and a failure reply carrying that same
// message.
DemoBridge::Written SqlServerDemoTable::failure(const QString &message)
{
    return { false, message, MatrixReplyWriter::failure(message) };
}

bool SqlServerDemoTable::accepts(
    const QVariantList &row, const QList<QPair<QString, QJsonObject>> &filters) const
{
    // AND binds before OR: the row passes when one OR-separated group passes whole.
    bool group = true;
    // any records whether an earlier OR group already passed, and group is the running AND of the
    // current group. For A AND B OR C, filter 3 (AndOr "Or") folds (A and B) into any and starts a
    // new group with C. The first filter's AndOr is never read, and with no filters every row
    // passes.
    bool any = false;
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QJsonObject &filter = filters.at(i).second;
        if (i > 0 && filter.value(QStringLiteral("AndOr")).toString() == QLatin1String("Or")) {
            any = any || group;
            group = true;
        }
        // The index is never -1 here, because answer has already refused filters that name unknown
        // columns.
        const int at = column(filters.at(i).first);
        group = group
            && passes(row.at(at), filter.value(QStringLiteral("Operator")).toString(),
                filter.value(QStringLiteral("Value")));
    }
    return any || group;
}

DemoBridge::Written SqlServerDemoTable::answer(
    const DemoBridge::Call &call, const QString &message) const
{
    const BridgeDouble::Request::PageAsk ask = call.request.pageAsk();
    qint64 page = ask.page;
    const qint64 pageSize = ask.pageSize;
    const QJsonArray &filters = ask.filters;
    const QJsonArray &sorts = ask.sorts;

    QList<QPair<QString, QJsonObject>> checked;
    // Every filter is checked before any row is read, so one bad filter fails the whole call and
    // is named by its 1-based position, e.g. "Filter 2: no column ...".
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QJsonObject filter = filters.at(i).toObject();
        const QString name = filter.value(QStringLiteral("Column")).toString();
        if (column(name) < 0)
            return failure(QStringLiteral("Filter %1: no column \"%2\".").arg(i + 1).arg(name));
        const QString word = filter.value(QStringLiteral("Operator")).toString();
        if (!operatorWords().contains(word))
            return failure(
                QStringLiteral("Filter %1 has no known operator (\"%2\").").arg(i + 1).arg(word));
        checked.append({ name, filter });
    }
    QList<QPair<int, bool>> order;
    for (qsizetype i = 0; i < sorts.size(); ++i) {
        const QJsonObject sort = sorts.at(i).toObject();
        const QString name = sort.value(QStringLiteral("Column")).toString();
        if (column(name) < 0)
            return failure(QStringLiteral("Sort %1: no column \"%2\".").arg(i + 1).arg(name));
        // A sort without Ascending reads as false and runs descending.
        order.append({ column(name), sort.value(QStringLiteral("Ascending")).toBool() });
    }

    QList<QVariantList> kept;
    for (const QVariantList &row : m_rows) {
        if (accepts(row, checked))
            kept.append(row);
    }
    // stable_sort keeps rows that tie on every key in their stored order. With no sorts the
    // comparator always returns false, so the stored order stands.
    std::stable_sort(
        kept.begin(), kept.end(), [&order](const QVariantList &a, const QVariantList &b) {
            for (const auto &[at, ascending] : order) {
                const int c = compare(a.at(at), b.at(at));
                if (c != 0)
                    return ascending ? c < 0 : c > 0;
            }
            return false;
        });

    // For 25 kept rows and a page size of 10, (25 + 9) / 10 gives 3 pages; a request for page 7 is
    // clamped to 3, and mid(20, 10) returns the last 5 rows. With no rows there is still one empty
    // page.
    quint64 totalPages = 1;
    if (pageSize > 0) {
        totalPages = quint64(qMax<qint64>(1, (kept.size() + pageSize - 1) / pageSize));
        page = std::clamp<qint64>(page, 1, qint64(totalPages));
        kept = kept.mid((page - 1) * pageSize, pageSize);
    } else {
        page = 1;
    }
    MatrixReplyWriter writer;
    write(writer, kept, quint64(page), totalPages);
    // When the reply outgrows the writer's bound, the caller gets a failure with the writer's
    // message instead of a cut-off table.
    if (writer.isFull())
        return failure(writer.boundMessage());
    return { true, message, writer.finish(message) };
}

void SqlServerDemoTable::write(MatrixReplyWriter &writer, const QList<QVariantList> &rows,
    quint64 currentPage, quint64 totalPages) const
{
    // All columns and their type names go out before any row; cells are numbered from 1.
    writer.beginTable(m_name, currentPage, totalPages);
    for (const Column &column : m_columns)
        writer.addColumn(column.name, column.type);
    for (const QVariantList &row : rows) {
        writer.beginRow();
        for (qsizetype i = 0; i < row.size(); ++i)
            writeValue(writer, int(i) + 1, row.at(i));
        writer.endRow();
    }
    writer.endTable();
}

void SqlServerDemoTable::write(MatrixReplyWriter &writer) const
{
    // The stored rows go out unfiltered and unsorted, as page 1 of 1.
    write(writer, m_rows, 1, 1);
}
