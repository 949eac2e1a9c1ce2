#include "MatrixResponse.h"

#include "Exception.h"
#include "MatrixReplyParser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>

// The reader walks the parsed QJsonObject once, builds the records directly
// and keeps cell values as plain QVariants: no intermediate QVariantMaps.
namespace {

using namespace Qt::StringLiterals;

[[noreturn]] void fail(const QString &problem)
{
    throw Exception(QString::fromLatin1(MatrixResponse::ReadExceptionName),
        QStringLiteral("The bridge reply cannot be read: %1.").arg(problem));
}

QString where(const char *kind, qsizetype index)
{
    return QStringLiteral("%1 %2").arg(QLatin1StringView(kind)).arg(index + 1);
}

quint64 readUnsigned(const QJsonValue &value, const QString &owner, QLatin1StringView key)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        const qint64 integer = value.toInteger(std::numeric_limits<qint64>::min());
        if (integer != std::numeric_limits<qint64>::min())
            return quint64(integer);
        const double real = value.toDouble();
        if (!std::isfinite(real))
            fail(QStringLiteral("%1: \"%2\" is not a number").arg(owner, key));
        return real <= 0 ? quint64(qint64(real)) : quint64(real);
    }
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::Null:
        fail(QStringLiteral("%1: \"%2\" is null").arg(owner, key));
    case QJsonValue::Undefined:
        fail(QStringLiteral("%1 has no \"%2\"").arg(owner, key));
    default:
        fail(QStringLiteral("%1: \"%2\" is not a number").arg(owner, key));
    }
}

// A text field: null or absent is no text; a number or boolean keeps its
// text form; a list or object is an error.
QString readText(const QJsonValue &value, const QString &owner, QLatin1StringView key)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    case QJsonValue::Bool:
    case QJsonValue::Double:
        return value.toVariant().toString();
    default:
        fail(QStringLiteral("%1: \"%2\" is not a text").arg(owner, key));
    }
}

QVariant readValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return QVariant(value.toString());
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return {};
    default:
        return value.toVariant();
    }
}

QJsonArray readArray(const QJsonValue &value, const QString &owner, QLatin1StringView key)
{
    if (value.isArray())
        return value.toArray();
    if (value.isUndefined() || value.isNull())
        return {};
    fail(QStringLiteral("%1: \"%2\" is not a list").arg(owner, key));
}

QJsonObject readObject(const QJsonValue &value, const QString &what)
{
    if (!value.isObject())
        fail(QStringLiteral("%1 is not an object").arg(what));
    return value.toObject();
}

// Names the first key of the object that is not among the known ones.
[[noreturn]] void failUnknownKey(
    const QJsonObject &object, const QString &owner, std::initializer_list<QLatin1StringView> known)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            fail(QStringLiteral("%1 holds the unknown key \"%2\"").arg(owner, it.key()));
    }
    fail(QStringLiteral("%1 holds an unknown key").arg(owner));
}

bool readSuccess(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Undefined:
        return false;
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return value.toDouble() != 0;
    case QJsonValue::String: {
        // A text reads as a yes when it starts with Y, T or a non-zero digit.
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return false;
        const QChar first = text.at(0).toUpper();
        if (first == u'Y' || first == u'T')
            return true;
        if (first == u'+' || first == u'-')
            return text.size() > 1 && text.at(1) >= u'1' && text.at(1) <= u'9';
        return first >= u'1' && first <= u'9';
    }
    case QJsonValue::Null:
        fail(QStringLiteral("\"Success\" is null"));
    default:
        fail(QStringLiteral("\"Success\" is not a boolean"));
    }
}

ResponseColumn readColumn(const QJsonValue &value, const QString &owner)
{
    static constexpr QLatin1StringView Name("Name"), Header("Header"), Type("Type"), Order("Order"),
        Length("Length"), Hide("Hide");
    const QJsonObject object = readObject(value, owner);
    ResponseColumn column;
    qsizetype known = 0;
    QJsonValue field = object.value(Name);
    if (!field.isUndefined()) {
        ++known;
        column.setName(readText(field, owner, Name));
    }
    if (!(field = object.value(Header)).isUndefined()) {
        ++known;
        column.setHeader(readText(field, owner, Header));
    }
    if (!(field = object.value(Type)).isUndefined()) {
        ++known;
        column.setType(readText(field, owner, Type));
    }
    if (!(field = object.value(Order)).isUndefined()) {
        ++known;
        column.setOrder(readUnsigned(field, owner, Order));
    }
    if (!(field = object.value(Length)).isUndefined()) {
        ++known;
        column.setLength(readUnsigned(field, owner, Length));
    }
    if (!(field = object.value(Hide)).isUndefined()) {
        ++known;
        column.setHide(readText(field, owner, Hide));
    }
    if (known != object.size())
        failUnknownKey(object, owner, { Name, Header, Type, Order, Length, Hide });
    return column;
}

ResponseRow readRow(const QJsonValue &value, qsizetype rowIndex, const QString &tableName)
{
    static constexpr QLatin1StringView Order("Order"), Columns("Columns"), Column("Column"),
        Value("Value");
    if (!value.isObject())
        fail(QStringLiteral("%1, %2 is not an object").arg(tableName, where("row", rowIndex)));
    const QJsonObject object = value.toObject();
    ResponseRow row;
    const QJsonValue order = object.value(Order);
    if (order.isUndefined() || order.isNull() || order.type() == QJsonValue::String)
        row.setOrder(
            readUnsigned(order, tableName + QStringLiteral(", ") + where("row", rowIndex), Order));
    else
        row.setOrder(readUnsigned(order, QString(), Order));

    const QJsonValue cellsValue = object.value(Columns);
    if (cellsValue.isUndefined() || cellsValue.isNull())
        return row;
    if (!cellsValue.isArray())
        fail(QStringLiteral("%1, %2: \"Columns\" is not a list")
                 .arg(tableName, where("row", rowIndex)));
    const QJsonArray cells = cellsValue.toArray();
    row.reserveColumns(cells.size());
    qsizetype cellIndex = 0;
    for (const QJsonValue cellValue : cells) {
        if (!cellValue.isObject())
            fail(QStringLiteral("%1, %2, %3 is not an object")
                     .arg(tableName, where("row", rowIndex), where("cell", cellIndex)));
        const QJsonObject cell = cellValue.toObject();
        qsizetype known = 0;
        quint64 column = 0;
        QVariant cellData;
        const QJsonValue columnField = cell.value(Column);
        if (!columnField.isUndefined()) {
            ++known;
            if (columnField.isDouble()) {
                const qint64 number = columnField.toInteger(-1);
                column
                    = number >= 0 ? quint64(number) : readUnsigned(columnField, QString(), Column);
            } else {
                column = readUnsigned(columnField,
                    QStringLiteral("%1, %2, %3")
                        .arg(tableName, where("row", rowIndex), where("cell", cellIndex)),
                    Column);
            }
        }
        const QJsonValue valueField = cell.value(Value);
        if (!valueField.isUndefined()) {
            ++known;
            cellData = readValue(valueField);
        }
        if (known != cell.size())
            failUnknownKey(cell,
                QStringLiteral("%1, %2, %3")
                    .arg(tableName, where("row", rowIndex), where("cell", cellIndex)),
                { Column, Value });
        row.appendColumn(ResponseRowColumn(column, std::move(cellData)));
        ++cellIndex;
    }
    return row;
}

ResponseTable readTable(const QJsonValue &value, qsizetype tableIndex)
{
    static constexpr QLatin1StringView Name("Name"), CurrentPage("CurrentPage"),
        TotalPages("TotalPages"), Columns("Columns"), Rows("Rows");
    const QString owner = where("table", tableIndex);
    const QJsonObject object = readObject(value, owner);
    ResponseTable table;
    table.setName(readText(object.value(Name), owner, Name));
    table.setCurrentPage(readUnsigned(object.value(CurrentPage), owner, CurrentPage));
    table.setTotalPages(readUnsigned(object.value(TotalPages), owner, TotalPages));

    const QJsonArray columns = readArray(object.value(Columns), owner, Columns);
    QList<ResponseColumn> readColumns;
    readColumns.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i)
        readColumns.append(
            readColumn(columns.at(i), owner + QStringLiteral(", ") + where("column", i)));
    table.setColumns(readColumns);

    const QJsonArray rows = readArray(object.value(Rows), owner, Rows);
    table.reserveRows(rows.size());
    qsizetype rowIndex = 0;
    for (const QJsonValue row : rows) {
        table.appendRow(readRow(row, rowIndex, owner));
        ++rowIndex;
    }
    table.prepareIndex();
    return table;
}

} // namespace

void MatrixResponse::FromDictionary(const QVariantMap &dictionary)
{
    FromJsonObject(QJsonObject::fromVariantMap(dictionary));
}

void MatrixResponse::FromJsonObject(const QJsonObject &object)
{
    // Everything is read into locals first, so that a failure leaves the
    // receiver as it was.
    static constexpr QLatin1StringView Message("Message"), Id("Id"), Tables("Tables");
    const bool success = readSuccess(object.value("Success"_L1));
    const QString message = readText(object.value(Message), QStringLiteral("the reply"), Message);
    const QString id = readText(object.value(Id), QStringLiteral("the reply"), Id);
    const QJsonArray tables = readArray(object.value(Tables), QStringLiteral("the reply"), Tables);
    QList<ResponseTable> readTables;
    readTables.reserve(tables.size());
    for (qsizetype i = 0; i < tables.size(); ++i)
        readTables.append(readTable(tables.at(i), i));

    m_success = success;
    m_message = message;
    m_id = id;
    m_tables = std::move(readTables);
}

void MatrixResponse::FromJSON(const QByteArray &data)
{
    if (!tryFromJSON(data))
        FromJsonObject(QJsonObject());
}

bool MatrixResponse::tryFromJSON(const QByteArray &data)
{
    if (std::optional<MatrixReplyParser::Reply> reply = MatrixReplyParser::parse(data)) {
        m_success = reply->success;
        m_message = std::move(reply->message);
        m_id = std::move(reply->id);
        m_tables = std::move(reply->tables);
        return true;
    }
    // Anything out of the ordinary: the document decides validity and the
    // reader below reports what cannot be read.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    FromJsonObject(document.isObject() ? document.object() : QJsonObject());
    return true;
}

void MatrixResponse::FromVariant(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QVariantMap:
        FromDictionary(value.toMap());
        break;
    case QMetaType::QVariantHash:
        FromJsonObject(QJsonObject::fromVariantHash(value.toHash()));
        break;
    case QMetaType::QJsonObject:
        FromJsonObject(value.toJsonObject());
        break;
    case QMetaType::QJsonValue:
        FromJsonObject(value.toJsonValue().toObject());
        break;
    case QMetaType::QJsonDocument:
        FromJsonObject(value.toJsonDocument().object());
        break;
    default:
        FromJsonObject(QJsonObject());
        break;
    }
}

MatrixResponse MatrixResponse::fromJson(const QByteArray &data)
{
    MatrixResponse response;
    response.FromJSON(data);
    return response;
}
