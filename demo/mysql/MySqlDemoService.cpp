#include "demo/mysql/MySqlDemoService.h"

#include "demo/bridge/CallBound.h"
#include "demo/bridge/DemoSql.h"
#include "demo/bridge/LoginName.h"
#include "demo/bridge/MatrixReplyWriter.h"
#include "demo/mysql/MariaDbServer.h"
#include "demo/mysql/MySqlDemoDatabase.h"
#include "demo/mysql/MySqlDesignerDdl.h"
#include "demo/mysql/MySqlNames.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringDecoder>
#include <QTime>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <limits>
#include <utility>

#include <mysql.h>
#include <poll.h>
#include <sys/socket.h>

struct MySqlDemoService::Catalogue
{
    QStringList services;
    QString method;
    QStringList parameters; // what each parameter after the token names
    QString sql; // a SELECT with one ? per parameter, in their order
    QStringList order; // the rows' own order
};

namespace {

using DemoSql::comparisons;
using DemoSql::containing;
using DemoSql::textOf;

constexpr int MySqlServerType = 1;
// Decimals with more digits than this lose precision as JSON numbers.
constexpr int ExactDigits = 15;
// The character set number of bytes (binary data) in MariaDB's protocol.
constexpr unsigned int BinaryCharset = 63;

QString routinesSql(const char *type)
{
    return QStringLiteral("SELECT SPECIFIC_NAME, ROUTINE_NAME, ROUTINE_TYPE, DTD_IDENTIFIER, "
                          "SQL_DATA_ACCESS, SECURITY_TYPE, IS_DETERMINISTIC, DEFINER, CREATED, "
                          "LAST_ALTERED, ROUTINE_COMMENT FROM information_schema.ROUTINES "
                          "WHERE ROUTINE_SCHEMA = ? AND ROUTINE_TYPE = '%1'")
        .arg(QLatin1String(type));
}

QString argumentsSql(const char *type)
{
    return QStringLiteral("SELECT PARAMETER_NAME, SPECIFIC_NAME, ORDINAL_POSITION, "
                          "PARAMETER_MODE, DATA_TYPE, DTD_IDENTIFIER, ROUTINE_TYPE "
                          "FROM information_schema.PARAMETERS WHERE SPECIFIC_NAME = ? "
                          "AND SPECIFIC_SCHEMA = ? AND ROUTINE_TYPE = '%1' "
                          "AND ORDINAL_POSITION > 0")
        .arg(QLatin1String(type));
}

QString indexesSql(bool ofTable)
{
    return QStringLiteral("SELECT INDEX_NAME, TABLE_NAME, MIN(NON_UNIQUE) AS NON_UNIQUE, "
                          "INDEX_TYPE, GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX "
                          "SEPARATOR ', ') AS COLUMN_NAMES, MAX(INDEX_COMMENT) AS INDEX_COMMENT "
                          "FROM information_schema.STATISTICS WHERE %1TABLE_SCHEMA = ? "
                          "GROUP BY TABLE_NAME, INDEX_NAME, INDEX_TYPE")
        .arg(ofTable ? QStringLiteral("TABLE_NAME = ? AND ") : QString());
}

QString triggersSql(bool ofTable)
{
    return QStringLiteral("SELECT TRIGGER_NAME, EVENT_OBJECT_TABLE, ACTION_TIMING, "
                          "EVENT_MANIPULATION, ACTION_ORDER, CREATED, DEFINER "
                          "FROM information_schema.TRIGGERS WHERE %1TRIGGER_SCHEMA = ?")
        .arg(ofTable ? QStringLiteral("EVENT_OBJECT_TABLE = ? AND ") : QString());
}

// The statements of the catalogue calls run in the login's session, in
// whatever utf8mb4 collation its texts left it: a literal has the session's
// collation, and a bound value that of character_set_client (SET NAMES ...
// COLLATE sets it), both as weak as can be. So that none depends on them, a
// literal meets only columns, which decide the collation, or is given one
// (COLLATE); a column made of literals, which a filter's bound value may
// meet, is converted (CONVERT ... USING), which makes its collation decide.
const QList<MySqlDemoService::Catalogue> &catalogues()
{
    const QString schema = QStringLiteral("schema");
    const QString table = QStringLiteral("table");
    static const QList<MySqlDemoService::Catalogue> list {
        { { "Database" }, "Databases", {},
            "SELECT SCHEMA_NAME, DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME "
            "FROM information_schema.SCHEMATA",
            { "SCHEMA_NAME" } },
        { { "User" }, "GetAllUsers", {},
            "SELECT CONVERT(User USING utf8mb4) AS `USER`, CONVERT(Host USING utf8mb4) AS `HOST`, "
            "CONVERT(plugin USING utf8mb4) AS `PLUGIN`, "
            "CONVERT(password_expired USING utf8mb4) AS `PASSWORD_EXPIRED`, "
            "max_user_connections AS `MAX_USER_CONNECTIONS` FROM mysql.user "
            "WHERE is_role = _utf8mb4'N' COLLATE utf8mb4_bin",
            { "USER", "HOST" } },
        { { "Table" }, "Tables", { schema },
            "SELECT TABLE_NAME, TABLE_SCHEMA, ENGINE, TABLE_ROWS, DATA_LENGTH, INDEX_LENGTH, "
            "AUTO_INCREMENT, CREATE_TIME, UPDATE_TIME, TABLE_COLLATION, TABLE_COMMENT "
            "FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? "
            "AND TABLE_TYPE IN ('BASE TABLE', 'SYSTEM VERSIONED')",
            { "TABLE_NAME" } },
        { { "Table", "View" }, "Columns", { QStringLiteral("table or view"), schema },
            "SELECT COLUMN_NAME, TABLE_NAME, ORDINAL_POSITION, COLUMN_TYPE, DATA_TYPE, "
            "CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE, IS_NULLABLE, "
            "CONVERT(IF(COLUMN_KEY = 'PRI', 'Yes', 'No') USING utf8mb4) AS IS_PRIMARYKEY, "
            "COLUMN_KEY, EXTRA, "
            "COLUMN_DEFAULT, CHARACTER_SET_NAME, COLLATION_NAME, COLUMN_COMMENT "
            "FROM information_schema.COLUMNS WHERE TABLE_NAME = ? AND TABLE_SCHEMA = ?",
            { "ORDINAL_POSITION" } },
        { { "Table" }, "Indexes", { table, schema }, indexesSql(true), { "INDEX_NAME" } },
        { { "Database" }, "Indexes", { schema }, indexesSql(false),
            { "TABLE_NAME", "INDEX_NAME" } },
        { { "Table", "Database" }, "IndexColumns", { QStringLiteral("index"), table, schema },
            "SELECT COLUMN_NAME, INDEX_NAME, TABLE_NAME, SEQ_IN_INDEX, COLLATION, SUB_PART, "
            "NULLABLE, NON_UNIQUE FROM information_schema.STATISTICS "
            "WHERE INDEX_NAME = ? AND TABLE_NAME = ? AND TABLE_SCHEMA = ?",
            { "SEQ_IN_INDEX" } },
        { { "Table" }, "Constraints", { table, schema },
            "SELECT tc.CONSTRAINT_NAME, tc.CONSTRAINT_TYPE, tc.TABLE_NAME, "
            "rc.REFERENCED_TABLE_NAME, rc.UPDATE_RULE, rc.DELETE_RULE, cc.CHECK_CLAUSE "
            "FROM information_schema.TABLE_CONSTRAINTS tc "
            "LEFT JOIN information_schema.REFERENTIAL_CONSTRAINTS rc "
            "ON rc.CONSTRAINT_SCHEMA = tc.CONSTRAINT_SCHEMA AND rc.TABLE_NAME = tc.TABLE_NAME "
            "AND rc.CONSTRAINT_NAME = tc.CONSTRAINT_NAME "
            "LEFT JOIN information_schema.CHECK_CONSTRAINTS cc "
            "ON cc.CONSTRAINT_SCHEMA = tc.CONSTRAINT_SCHEMA AND cc.TABLE_NAME = tc.TABLE_NAME "
            "AND cc.CONSTRAINT_NAME = tc.CONSTRAINT_NAME "
            "WHERE tc.TABLE_NAME = ? AND tc.TABLE_SCHEMA = ?",
            { "CONSTRAINT_NAME" } },
        { { "Table" }, "ConstraintColumns", { QStringLiteral("constraint"), table, schema },
            "SELECT COLUMN_NAME, CONSTRAINT_NAME, TABLE_NAME, ORDINAL_POSITION, "
            "REFERENCED_TABLE_SCHEMA, REFERENCED_TABLE_NAME, REFERENCED_COLUMN_NAME "
            "FROM information_schema.KEY_COLUMN_USAGE "
            "WHERE CONSTRAINT_NAME = ? AND TABLE_NAME = ? AND TABLE_SCHEMA = ?",
            { "ORDINAL_POSITION" } },
        { { "Table" }, "Triggers", { table, schema }, triggersSql(true), { "TRIGGER_NAME" } },
        { { "Database" }, "Triggers", { schema }, triggersSql(false), { "TRIGGER_NAME" } },
        { { "View" }, "Views", { schema },
            "SELECT TABLE_NAME, TABLE_SCHEMA, IS_UPDATABLE, CHECK_OPTION, SECURITY_TYPE, "
            "DEFINER, ALGORITHM FROM information_schema.VIEWS WHERE TABLE_SCHEMA = ?",
            { "TABLE_NAME" } },
        { { "Procedure", "Function" }, "Procedures", { schema }, routinesSql("PROCEDURE"),
            { "SPECIFIC_NAME" } },
        { { "Procedure", "Function" }, "Functions", { schema }, routinesSql("FUNCTION"),
            { "SPECIFIC_NAME" } },
        { { "Procedure" }, "Arguments", { QStringLiteral("procedure"), schema },
            argumentsSql("PROCEDURE"), { "ORDINAL_POSITION" } },
        { { "Function" }, "Arguments", { QStringLiteral("function"), schema },
            argumentsSql("FUNCTION"), { "ORDINAL_POSITION" } },
    };
    return list;
}

// The scripted kinds of object and where SHOW CREATE puts the statement.
const QHash<QString, QString> &scriptColumns()
{
    static const QHash<QString, QString> columns {
        { QStringLiteral("TABLE"), QStringLiteral("Create Table") },
        { QStringLiteral("VIEW"), QStringLiteral("Create View") },
        { QStringLiteral("PROCEDURE"), QStringLiteral("Create Procedure") },
        { QStringLiteral("FUNCTION"), QStringLiteral("Create Function") },
        { QStringLiteral("TRIGGER"), QStringLiteral("SQL Original Statement") },
    };
    return columns;
}

QString sqlError(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// A failure always says why: where MariaDB or Qt's driver gave no reason,
// this one.
QString reasonOr(const QString &message)
{
    return message.isEmpty()
        ? QStringLiteral("The statement failed, and MariaDB gave no reason for it.")
        : message;
}

DemoBridge::Written failure(const QString &message)
{
    const QString reason = reasonOr(message);
    return { false, reason, MatrixReplyWriter::failure(reason) };
}

QString rows(qint64 count, const char *what)
{
    return QStringLiteral("%1 %2 %3.")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("row") : QStringLiteral("rows"), QLatin1String(what));
}

// The name of a field type of MariaDB's client protocol; `text` tells
// characters from bytes.
QString typeName(int type, bool text)
{
    switch (type) {
    case 0:
    case 246:
        return QStringLiteral("DECIMAL");
    case 1:
        return QStringLiteral("TINYINT");
    case 2:
        return QStringLiteral("SMALLINT");
    case 3:
        return QStringLiteral("INT");
    case 4:
        return QStringLiteral("FLOAT");
    case 5:
        return QStringLiteral("DOUBLE");
    case 6:
        return QStringLiteral("NULL");
    case 7:
        return QStringLiteral("TIMESTAMP");
    case 8:
        return QStringLiteral("BIGINT");
    case 9:
        return QStringLiteral("MEDIUMINT");
    case 10:
    case 14:
        return QStringLiteral("DATE");
    case 11:
        return QStringLiteral("TIME");
    case 12:
        return QStringLiteral("DATETIME");
    case 13:
        return QStringLiteral("YEAR");
    case 16:
        return QStringLiteral("BIT");
    case 245:
        return QStringLiteral("JSON");
    case 247:
        return QStringLiteral("ENUM");
    case 248:
        return QStringLiteral("SET");
    case 249:
    case 250:
    case 251:
    case 252:
        return text ? QStringLiteral("TEXT") : QStringLiteral("BLOB");
    case 254:
        return text ? QStringLiteral("CHAR") : QStringLiteral("BINARY");
    case 255:
        return QStringLiteral("GEOMETRY");
    default:
        return text ? QStringLiteral("VARCHAR") : QStringLiteral("VARBINARY");
    }
}

int significantDigits(QByteArrayView number)
{
    int digits = 0;
    bool leading = true;
    for (const char c : number) {
        if (c == 'e' || c == 'E')
            break;
        if (c < '0' || c > '9')
            continue;
        if (leading && c == '0')
            continue;
        leading = false;
        ++digits;
    }
    return digits;
}

// Bytes: Qt's driver hands over text of a binary collation (utf8mb4_bin,
// the names in mysql.user) as bytes too, so readable UTF-8 text is written
// as text, anything else as "0x" and hexadecimal digits.
void writeBytes(MatrixReplyWriter &writer, int column, const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    const bool readable
        = !decoder.hasError() && std::none_of(text.cbegin(), text.cend(), [](QChar c) {
              return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n')
                  && c != QLatin1Char('\r');
          });
    if (readable)
        writer.textCell(column, QByteArrayView(bytes));
    else
        writer.textCell(column, QByteArrayView("0x" + bytes.toHex()));
}

// A BIT value: Qt's driver hands its bytes over as UTF-8 text, so only
// bytes below 0x80 come through whole; the others are lost (null).
void writeBits(MatrixReplyWriter &writer, int column, const QString &bytes)
{
    quint64 number = 0;
    for (const QChar byte : bytes) {
        if (byte.unicode() >= 0x80 || bytes.size() > 8) {
            writer.nullCell(column);
            return;
        }
        number = (number << 8) | byte.unicode();
    }
    writer.unsignedCell(column, number);
}

void writeCell(MatrixReplyWriter &writer, int column, const QSqlQuery &query, int index, int type)
{
    if (query.isNull(index)) {
        writer.nullCell(column);
        return;
    }
    const QVariant value = query.value(index);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        writer.integerCell(column, value.toLongLong());
        return;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        writer.unsignedCell(column, value.toULongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        writer.doubleCell(column, value.toDouble());
        return;
    case QMetaType::Bool:
        writer.integerCell(column, value.toBool() ? 1 : 0);
        return;
    case QMetaType::QDate:
        if (value.toDate().isValid())
            writer.textCell(column, value.toDate().toString(Qt::ISODate));
        else
            writer.nullCell(column);
        return;
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        if (!moment.isValid()) {
            writer.nullCell(column);
            return;
        }
        writer.textCell(column,
            moment.toString(moment.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                 : QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        return;
    }
    case QMetaType::QTime:
        writer.textCell(column, value.toTime().toString(Qt::ISODateWithMs));
        return;
    case QMetaType::QByteArray:
        writeBytes(writer, column, value.toByteArray());
        return;
    default:
        break;
    }
    if (type == 16) {
        writeBits(writer, column, value.toString());
        return;
    }
    const bool decimal = type == 0 || type == 246;
    const bool floating = type == 4 || type == 5;
    if (!decimal && !floating) {
        writer.textCell(column, value.toString());
        return;
    }
    // The driver's exact text of a number (high precision).
    const QByteArray text = value.toString().toLatin1();
    if (MatrixReplyWriter::numberToken(text)
        && (floating || significantDigits(text) <= ExactDigits))
        writer.numberTokenCell(column, text);
    else
        writer.textCell(column, QByteArrayView(text));
}

bool isStringType(enum_field_types type)
{
    switch (type) {
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_GEOMETRY:
        return true;
    default:
        return false;
    }
}

// Whether MariaDB's character set `set` is one of UTF-8's, the bridge's own
// (unknown: taken as UTF-8).
bool isUtf8(const MARIADB_CHARSET_INFO *set)
{
    return !set || !set->csname || qstrncmp(set->csname, "utf8", 4) == 0;
}

// Text in the character set `set`, which is not UTF-8: a text that changed
// character_set_results (or set it to NULL, which sends each value in its
// column's own set) has its later results sent so. Bytes the set does not
// read, or a set Qt has no decoder for, give U+FFFD: the reply stays JSON.
QString decoded(const MARIADB_CHARSET_INFO *set, QByteArrayView bytes)
{
    if (set && set->encoding && *set->encoding) {
        QStringDecoder decoder(set->encoding);
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

// One value as MariaDB's text protocol sends it: numbers are already
// written as JSON numbers are, dates as MariaDB writes them.
void writeRawCell(MatrixReplyWriter &writer, int column, const MYSQL_FIELD &field,
    const MARIADB_CHARSET_INFO *set, const char *value, unsigned long length)
{
    if (!value) {
        writer.nullCell(column);
        return;
    }
    const QByteArrayView text(value, qsizetype(length));
    switch (field.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR: {
        // Whole numbers past the 64-bit range (BIGINT UNSIGNED) and
        // zero-filled ones stay text.
        qint64 number = 0;
        const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
        if (error == std::errc() && end == text.end() && MatrixReplyWriter::numberToken(text))
            writer.numberTokenCell(column, text);
        else
            writer.textCell(column, text);
        return;
    }
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE: {
        const bool floating = field.type == MYSQL_TYPE_FLOAT || field.type == MYSQL_TYPE_DOUBLE;
        if (MatrixReplyWriter::numberToken(text)
            && (floating || significantDigits(text) <= ExactDigits))
            writer.numberTokenCell(column, text);
        else
            writer.textCell(column, text);
        return;
    }
    case MYSQL_TYPE_BIT: {
        // A big-endian number of up to 64 bits.
        quint64 number = 0;
        for (const char byte : text)
            number = (number << 8) | quint8(byte);
        if (number <= quint64(std::numeric_limits<qint64>::max()))
            writer.integerCell(column, qint64(number));
        else
            writer.textCell(column, QString::number(number));
        return;
    }
    default:
        if (field.charsetnr == BinaryCharset && isStringType(field.type))
            writer.textCell(column, QByteArrayView("0x" + text.toByteArray().toHex()));
        else if (isUtf8(set))
            writer.textCell(column, text);
        else
            writer.textCell(column, decoded(set, text));
    }
}

// Writes a result of a query run as text (not prepared) straight from
// MariaDB's client library, which is several times quicker for large
// results than reading each value through Qt's driver, and keeps every
// value exactly as MariaDB sent it. The columns' names come in
// `names`, the connection's character_set_results (empty: UTF-8).
void writeRawResult(MatrixReplyWriter &writer, MYSQL_RES *result, const QString &table,
    const QByteArray &names = {})
{
    const unsigned int count = mysql_num_fields(result);
    const MYSQL_FIELD *fields = mysql_fetch_fields(result);
    const MARIADB_CHARSET_INFO *namesSet
        = names.isEmpty() ? nullptr : mariadb_get_charset_by_name(names.constData());
    writer.beginTable(table, 1, 1);
    // The character set of each column's values, looked up once.
    QList<const MARIADB_CHARSET_INFO *> sets;
    for (unsigned int i = 0; i < count; ++i) {
        const MYSQL_FIELD &field = fields[i];
        const QByteArrayView name(field.name, qsizetype(field.name_length));
        writer.addColumn(isUtf8(namesSet) ? QString::fromUtf8(name) : decoded(namesSet, name),
            typeName(field.type, field.charsetnr != BinaryCharset || !isStringType(field.type)));
        sets << mariadb_get_charset_by_nr(field.charsetnr);
    }
    while (!writer.isFull()) {
        const MYSQL_ROW row = mysql_fetch_row(result);
        if (!row)
            break;
        const unsigned long *lengths = mysql_fetch_lengths(result);
        writer.beginRow();
        for (unsigned int i = 0; i < count; ++i)
            writeRawCell(writer, int(i) + 1, fields[i], sets.at(i), row[i], lengths[i]);
        writer.endRow();
    }
    writer.endTable();
}

// The same for the current result of a query run through Qt's driver; false
// when the driver gives no such result to read.
bool writeRawResult(MatrixReplyWriter &writer, const QSqlQuery &query, const QString &table)
{
    const QVariant handle = query.result()->handle();
    // The driver names the type by the struct behind MYSQL_RES.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "MYSQL_RES*") != 0
            && qstrcmp(handle.typeName(), "st_mysql_res*") != 0))
        return false;
    MYSQL_RES *result = *static_cast<MYSQL_RES *const *>(handle.constData());
    if (!result)
        return false;
    writeRawResult(writer, result, table);
    return true;
}

// MariaDB's own connection under a connection of Qt's driver; null when the
// driver gives none.
MYSQL *connectionOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "MYSQL*") != 0
            && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return nullptr;
    return *static_cast<MYSQL *const *>(handle.constData());
}

// Whether the server still holds the connection, found without a round
// trip: on a connection between two calls the server sends nothing, unless
// it ended it (the last words of KILL CONNECTION or of wait_timeout, then
// the end of its side). MariaDB's client closes a connection it found
// broken.
bool stillOpen(MYSQL *mysql)
{
    const int socket = int(mysql_get_socket(mysql));
    if (socket < 0)
        return false;
    pollfd watched { socket, POLLIN, 0 };
    int ready = 0;
    while ((ready = ::poll(&watched, 1, 0)) < 0 && errno == EINTR) { }
    return ready == 0;
}

// Whether the connection of Qt's driver named `name` stands (stillOpen());
// where the driver gives no MariaDB connection to look at, whether it is
// open.
bool connectionStands(const QString &name)
{
    const QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isOpen())
        return false;
    MYSQL *mysql = connectionOf(db);
    return !mysql || stillOpen(mysql);
}

// Asks the server to end what runs on the connection `id` (`what`: QUERY, as
// its own statement time-out would, or CONNECTION), through a connection of
// the administrator's own.
void killOnServer(const QByteArray &socket, const QByteArray &admin, const QByteArray &password,
    const char *what, unsigned long id)
{
    MYSQL *mysql = mysql_init(nullptr);
    if (!mysql)
        return;
    // The bound's thread waits for nothing long.
    const unsigned int seconds = 5;
    mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &seconds);
    mysql_options(mysql, MYSQL_OPT_READ_TIMEOUT, &seconds);
    mysql_options(mysql, MYSQL_OPT_WRITE_TIMEOUT, &seconds);
    if (mysql_real_connect(mysql, nullptr, admin.constData(), password.constData(), nullptr, 0,
            socket.constData(), 0)) {
        const QByteArray statement
            = QByteArray("KILL ") + what + ' ' + QByteArray::number(qulonglong(id));
        mysql_real_query(
            mysql, statement.constData(), static_cast<unsigned long>(statement.size()));
    }
    mysql_close(mysql);
}

// Keeps what runs on the connection to the call's bound: KILL QUERY past it,
// and where the statement goes on all the same (a ROLLBACK, which no KILL
// stops; a handler that takes the interruption), KILL CONNECTION, with the
// connection shut under the client library's reading of it, so that the
// call ends while the server finishes the statement on its own. The
// connection outlives the watch.
CallBound::Watch watchOf(const MariaDbServer &server, MYSQL *mysql)
{
    if (!mysql)
        return CallBound::Watch([] {});
    const QByteArray socket = server.socketPath().toLocal8Bit();
    const QByteArray admin = server.adminUser().toUtf8();
    const QByteArray password = server.adminPassword().toUtf8();
    const unsigned long id = mysql_thread_id(mysql);
    return CallBound::Watch([=] { killOnServer(socket, admin, password, "QUERY", id); },
        [=, own = mysql_get_socket(mysql)] {
            killOnServer(socket, admin, password, "CONNECTION", id);
            if (own >= 0)
                ::shutdown(own, SHUT_RDWR);
        });
}

DemoBridge::Written executeDirect(MYSQL *mysql, const QString &text, bool nonQuery,
    ReplyStream *stream, CallBound::Watch &watch, QByteArray &collation);

bool prepareAndRun(QSqlQuery &query, const QString &sql, const QVariantList &binds, QString *error)
{
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.prepare(sql)) {
        *error = sqlError(query.lastError());
        return false;
    }
    for (const QVariant &bind : binds)
        query.addBindValue(bind);
    if (!query.exec()) {
        *error = sqlError(query.lastError());
        return false;
    }
    return true;
}

// The WHERE clause of the filters, their values bound; false with *error
// when one cannot be read.
bool whereClause(const QJsonArray &filters, QString *clause, QVariantList *binds, QString *error)
{
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QJsonObject filter = filters.at(i).toObject();
        const QString column = filter.value(QStringLiteral("Column")).toString();
        if (column.isEmpty()) {
            *error = QStringLiteral("Filter %1 names no column.").arg(i + 1);
            return false;
        }
        const QString word = filter.value(QStringLiteral("Operator")).toString();
        const QString comparison = comparisons().value(word);
        if (comparison.isEmpty()) {
            *error
                = QStringLiteral("Filter %1 has no known operator (\"%2\").").arg(i + 1).arg(word);
            return false;
        }
        const QString join = filter.value(QStringLiteral("AndOr")).toString();
        if (i == 0)
            *clause += QStringLiteral(" WHERE ");
        else
            *clause
                += join == QLatin1String("Or") ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        const QString quoted = MySqlNames::quoteIdentifier(column);
        const QString value = textOf(filter.value(QStringLiteral("Value")));
        if (value.isNull()
            && (comparison == QLatin1String("=") || comparison == QLatin1String("<>"))) {
            *clause += quoted
                + (comparison == QLatin1String("=") ? QStringLiteral(" IS NULL")
                                                    : QStringLiteral(" IS NOT NULL"));
        } else if (comparison.endsWith(QLatin1String("LIKE"))) {
            *clause += quoted + QLatin1Char(' ') + comparison + QStringLiteral(" ? ESCAPE '!'");
            *binds << containing(value);
        } else {
            *clause += quoted + QLatin1Char(' ') + comparison + QStringLiteral(" ?");
            *binds << (value.isNull() ? QVariant() : QVariant(value));
        }
    }
    return true;
}

} // namespace

std::unique_ptr<DemoService> MySqlDemoService::start(DemoBridge &bridge, QString *note)
{
    QString error;
    MariaDbServer *server = MariaDbServer::shared(&error);
    if (!server) {
        *note = QStringLiteral("no MariaDB server (%1); MySQL logins are checked against the demo "
                               "data only and the MySQL screens stay empty.")
                    .arg(error);
        return nullptr;
    }
    *note = QStringLiteral("MySQL: MariaDB on %1 with the database \"%2\"%3")
                .arg(server->socketPath(), MySqlDemoDatabase::name(),
                    server->startedFromTemplate() ? QStringLiteral(" (copied from the template)")
                                                  : QString());
    return std::make_unique<MySqlDemoService>(bridge, *server);
}

MySqlDemoService::MySqlDemoService(DemoBridge &bridge, const MariaDbServer &server)
    : m_bridge(bridge)
    , m_server(server)
    , m_logins(bridge, KeptConnections)
{
    using Access = DemoBridge::Access;
    // The password is the fifth parameter.
    m_bridge.handle(serviceType(QStringLiteral("Connection")), QStringLiteral("GetToken"),
        Access::BridgeLogin, [this](const DemoBridge::Call &call) { return logIn(call); }, { 4 });
    // A call whose session the bound ended ends its login, as does one
    // after which the server no longer holds the login's connection (a
    // KILL CONNECTION of its own).
    const auto guarded = [this](auto handler) {
        return [this, handler](const DemoBridge::Call &call) {
            DemoBridge::Written written = handler(call);
            const QString token = call.parameters().first().toString();
            if (CallBound::sessionEnded()) {
                m_logins.end(token);
            } else if (const Login *login = m_logins.find(token)) {
                if (!connectionStands(login->connection))
                    m_logins.end(token);
            }
            return written;
        };
    };
    for (const Catalogue &entry : catalogues()) {
        for (const QString &service : entry.services) {
            m_bridge.handleWritten(serviceType(service), entry.method, Access::Session,
                guarded([this, &entry](
                            const DemoBridge::Call &call) { return catalogue(call, entry); }));
        }
    }
    m_bridge.handleWritten(serviceType(QStringLiteral("Table")), QStringLiteral("Browse"),
        Access::Session, guarded([this](const DemoBridge::Call &call) { return browse(call); }));
    m_bridge.handleWritten(serviceType(QStringLiteral("Database")), QStringLiteral("Script"),
        Access::Session, guarded([this](const DemoBridge::Call &call) { return script(call); }));
    m_bridge.handleWritten(serviceType(QStringLiteral("Script")), QStringLiteral("Execute"),
        Access::Session, guarded([this](const DemoBridge::Call &call) { return execute(call); }));
    m_bridge.handle(serviceType(QStringLiteral("Table")), QStringLiteral("DataTypes"),
        Access::Session, [this](const DemoBridge::Call &call) {
            QString error;
            if (!loginOf(call, &error))
                return BridgeDouble::failure(error);
            return BridgeDouble::success(
                QJsonArray::fromStringList(MySqlDesignerDdl::dataTypes()));
        });
    for (const bool create : { true, false }) {
        m_bridge.handle(serviceType(QStringLiteral("Table")),
            create ? QStringLiteral("CreateTable") : QStringLiteral("AlterTable"), Access::Session,
            [this, create](const DemoBridge::Call &call) { return designedTable(call, create); });
    }
}

MySqlDemoService::~MySqlDemoService() = default;

bool MySqlDemoService::Login::inTransaction() const
{
    unsigned int status = 0;
    MYSQL *mysql = open ? connectionOf(QSqlDatabase::database(connection, false)) : nullptr;
    return mysql && !mariadb_get_infov(mysql, MARIADB_CONNECTION_SERVER_STATUS, &status)
        && (status & SERVER_STATUS_IN_TRANS);
}

void MySqlDemoService::Login::close()
{
    if (!open)
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    open = false;
}

QString MySqlDemoService::serviceType(const QString &service)
{
    return QStringLiteral("Velmora.Bridge.MySql.%1, Velmora.Bridge.MySql").arg(service);
}

QString MySqlDemoService::foreignHostMessage()
{
    return QStringLiteral("The demo bridge reaches only its own MySQL server: "
                          "use the host 127.0.0.1 or localhost.");
}

QString MySqlDemoService::notLoggedInMessage()
{
    return QStringLiteral("Not logged in to a MySQL server, or the session has ended: "
                          "log in again.");
}

QString MySqlDemoService::administratorMessage(const QString &user)
{
    return QStringLiteral("'%1' is an administrator of the demo's MariaDB server, which the "
                          "demo bridge logs in to no module: log in as the demo's own user.")
        .arg(user);
}

QJsonObject MySqlDemoService::logIn(const DemoBridge::Call &call)
{
    const QJsonArray parameters = call.parameters();
    const QString host = textOf(parameters.at(0)).trimmed();
    static const QStringList localHosts { QStringLiteral("127.0.0.1"), QStringLiteral("localhost"),
        QStringLiteral("::1") };
    if (!localHosts.contains(host, Qt::CaseInsensitive))
        return BridgeDouble::failure(foreignHostMessage());
    const QString charset = textOf(parameters.at(3));
    const QString wire = textOf(parameters.at(4));
    Login login;
    login.connection = QStringLiteral("ostrada-demo-mysql-%1").arg(++m_connections);
    login.user = textOf(parameters.at(2));
    // So are names that the server would not read as written.
    const QString refused = LoginName::refusal(MariaDbServer::accountName(login.user));
    if (!refused.isNull())
        return BridgeDouble::failure(refused);
    // The administrators' names are refused before any connection: their
    // passwords are the bridge's own.
    if (m_server.isAdministrator(login.user))
        return BridgeDouble::failure(administratorMessage(login.user));
    if (!wire.isEmpty()) {
        login.password = BridgeDouble::readSecret(wire, parameters.last().toString());
        if (login.password.isNull())
            return BridgeDouble::failure(QStringLiteral(
                "The password could not be read: it was not encrypted with this bridge's token."));
    }
    QString error;
    if (!m_server.connect(login.connection, login.user, login.password, QString(), &error))
        return BridgeDouble::failure(error);
    login.open = true;
    if (!charset.isEmpty()) {
        bool known = false;
        {
            QSqlQuery query(QSqlDatabase::database(login.connection, false));
            known = prepareAndRun(query,
                        QStringLiteral("SELECT 1 FROM information_schema.CHARACTER_SETS "
                                       "WHERE CHARACTER_SET_NAME = ?"),
                        { charset }, &error)
                && query.next();
        }
        if (!known) {
            login.close();
            return BridgeDouble::failure(error.isEmpty()
                    ? QStringLiteral("Unknown character set: '%1'").arg(charset)
                    : error);
        }
    }
    // Room is made only once the login is accepted whole, its connection
    // not counted yet: a login refused at any check ends no other.
    m_logins.makeRoom(nullptr);
    DemoBridge::Session session;
    session.bridgeUser = call.session->bridgeUser;
    session.serverType = MySqlServerType;
    session.server = host;
    session.user = login.user;
    session.database = charset;
    const QString token = m_bridge.openSession(session);
    m_logins.add(token, login);
    return BridgeDouble::success({ token });
}

MySqlDemoService::Login *MySqlDemoService::loginOf(const DemoBridge::Call &call, QString *error)
{
    const QString token = call.parameters().first().toString();
    Login *login = call.session && call.session->serverType == MySqlServerType
        ? m_logins.find(token)
        : nullptr;
    if (!login) {
        *error = notLoggedInMessage();
        return nullptr;
    }
    if (login->open && connectionStands(login->connection))
        return login;
    m_logins.end(token);
    *error = DemoBridge::connectionEndedMessage();
    return nullptr;
}

DemoBridge::Written MySqlDemoService::catalogue(
    const DemoBridge::Call &call, const Catalogue &entry)
{
    QString error;
    Login *login = loginOf(call, &error);
    if (!login)
        return failure(error);
    const QJsonArray parameters = call.parameters();
    if (parameters.size() - 1 != entry.parameters.size())
        return failure(QStringLiteral("%1 / %2 takes %3 parameters after the token: %4.")
                           .arg(call.request.type(), entry.method)
                           .arg(entry.parameters.size())
                           .arg(entry.parameters.join(QStringLiteral(", "))));
    QVariantList binds;
    for (qsizetype i = 0; i < entry.parameters.size(); ++i) {
        const QString value = textOf(parameters.at(i + 1));
        if (value.isNull())
            return failure(QStringLiteral("%1 / %2: the %3 is missing.")
                               .arg(call.request.type(), entry.method, entry.parameters.at(i)));
        binds << value;
    }
    QSqlDatabase db = QSqlDatabase::database(login->connection, false);
    return page(call, db, entry.method, entry.sql, binds, entry.order);
}

QJsonObject MySqlDemoService::designedTable(const DemoBridge::Call &call, bool create)
{
    QString error;
    Login *login = loginOf(call, &error);
    if (!login)
        return BridgeDouble::failure(error);
    const QString method = call.request.method();
    const QJsonArray parameters = call.parameters();
    if (parameters.size() != 4 || !parameters.at(3).isObject())
        return BridgeDouble::failure(
            QStringLiteral("%1 takes the table, the schema and the column table after the token.")
                .arg(method));
    const QString table = textOf(parameters.at(1)).trimmed();
    const QString schema = textOf(parameters.at(2)).trimmed();
    if (table.isEmpty() || schema.isEmpty())
        return BridgeDouble::failure(
            QStringLiteral("%1: the table and its schema are needed.").arg(method));
    const QList<DesignedColumn> wanted
        = DesignedTable::posted(parameters.at(3).toObject(), MySqlDesignerDdl::cells(), &error);
    if (wanted.isEmpty())
        return BridgeDouble::failure(error);

    // The table as MariaDB has it; the statement is only written, never run.
    QSqlDatabase db = QSqlDatabase::database(login->connection, false);
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "SELECT COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, "
        "NUMERIC_SCALE, IS_NULLABLE, COLUMN_KEY, EXTRA, COLUMN_DEFAULT "
        "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? "
        "ORDER BY ORDINAL_POSITION"));
    query.addBindValue(schema);
    query.addBindValue(table);
    if (!query.exec())
        return BridgeDouble::failure(query.lastError().databaseText());
    QList<DesignedColumn> current;
    while (query.next()) {
        DesignedColumn column;
        column.name = query.value(0).toString();
        column.type = query.value(1).toString();
        column.length = query.value(2).toInt();
        column.precision = query.value(3).toInt();
        column.scale = query.value(4).toInt();
        column.nullable = query.value(5).toString() == QLatin1String("YES");
        column.primaryKey = query.value(6).toString() == QLatin1String("PRI");
        column.identity = query.value(7).toString() == QLatin1String("auto_increment");
        column.defaultValue = query.value(8).toString();
        current << column;
    }
    if (create) {
        if (!current.isEmpty())
            return BridgeDouble::failure(QStringLiteral("Table '%1' already exists").arg(table));
        return BridgeDouble::success({ MySqlDesignerDdl::createTable(schema, table, wanted) });
    }
    if (current.isEmpty())
        return BridgeDouble::failure(
            QStringLiteral("Table '%1.%2' doesn't exist").arg(schema, table));
    return BridgeDouble::success({ MySqlDesignerDdl::alterTable(schema, table, current, wanted) });
}

DemoBridge::Written MySqlDemoService::browse(const DemoBridge::Call &call)
{
    QString error;
    Login *login = loginOf(call, &error);
    if (!login)
        return failure(error);
    const QJsonArray parameters = call.parameters();
    const QString table = textOf(parameters.at(1));
    if (table.isEmpty())
        return failure(QStringLiteral("Browse: the table is missing."));
    const QString schema = textOf(parameters.at(2));
    QSqlDatabase db = QSqlDatabase::database(login->connection, false);
    // Rows in the order of the primary key, so that pages neither repeat
    // nor skip a row.
    QStringList key;
    QSqlQuery keyQuery(db);
    QVariantList keyBinds { table };
    if (!schema.isEmpty())
        keyBinds << schema;
    if (!prepareAndRun(keyQuery,
            QStringLiteral("SELECT COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE "
                           "WHERE CONSTRAINT_NAME = 'PRIMARY' AND TABLE_NAME = ? "
                           "AND TABLE_SCHEMA = %1 ORDER BY ORDINAL_POSITION")
                .arg(schema.isEmpty() ? QStringLiteral("DATABASE()") : QStringLiteral("?")),
            keyBinds, &error))
        return failure(error);
    while (keyQuery.next())
        key << keyQuery.value(0).toString();
    keyQuery.finish();
    return page(call, db, QStringLiteral("Browse"),
        QStringLiteral("SELECT * FROM ") + MySqlNames::qualified(schema, table), {}, key);
}

DemoBridge::Written MySqlDemoService::page(const DemoBridge::Call &call, QSqlDatabase &db,
    const QString &table, const QString &base, const QVariantList &binds, const QStringList &order)
{
    const BridgeDouble::Request::PageAsk ask = call.request.pageAsk();
    qint64 page = ask.page;
    const qint64 pageSize = ask.pageSize;
    const QJsonArray &filters = ask.filters;
    const QJsonArray &sorts = ask.sorts;

    QString where;
    QVariantList whereBinds = binds;
    QString error;
    if (!whereClause(filters, &where, &whereBinds, &error))
        return failure(error);
    const CallBound::Watch watch = watchOf(m_server, connectionOf(db));
    QStringList orderBy;
    for (qsizetype i = 0; i < sorts.size(); ++i) {
        const QJsonObject sort = sorts.at(i).toObject();
        const QString column = sort.value(QStringLiteral("Column")).toString();
        if (column.isEmpty())
            return failure(QStringLiteral("Sort %1 names no column.").arg(i + 1));
        orderBy << MySqlNames::quoteIdentifier(column)
                + (sort.value(QStringLiteral("Ascending")).toBool() ? QStringLiteral(" ASC")
                                                                    : QStringLiteral(" DESC"));
    }
    for (const QString &column : order)
        orderBy << MySqlNames::quoteIdentifier(column);
    const QString from = QStringLiteral(" FROM (") + base + QStringLiteral(") AS q") + where;

    quint64 totalPages = 1;
    if (pageSize > 0) {
        QSqlQuery count(db);
        // Each SELECT here has a LIMIT of its own, which the session's
        // sql_select_limit (a text's setting) does not cut short.
        if (!prepareAndRun(count,
                QStringLiteral("SELECT COUNT(*)") + from + QStringLiteral(" LIMIT 1"), whereBinds,
                &error)
            || !count.next())
            return failure(error);
        const qint64 total = count.value(0).toLongLong();
        totalPages = quint64(qMax<qint64>(1, (total + pageSize - 1) / pageSize));
        page = std::clamp<qint64>(page, 1, qint64(totalPages));
    } else {
        page = 1;
    }
    QString select = QStringLiteral("SELECT *") + from;
    if (!orderBy.isEmpty())
        select += QStringLiteral(" ORDER BY ") + orderBy.join(QStringLiteral(", "));
    QVariantList pageBinds = whereBinds;
    if (pageSize > 0) {
        select += QStringLiteral(" LIMIT ? OFFSET ?");
        pageBinds << pageSize << (page - 1) * pageSize;
    } else {
        select += QStringLiteral(" LIMIT 18446744073709551615");
    }
    QSqlQuery rowsQuery(db);
    if (!prepareAndRun(rowsQuery, select, pageBinds, &error))
        return failure(error);

    MatrixReplyWriter writer;
    writeResult(writer, rowsQuery, table, quint64(page), totalPages);
    if (rowsQuery.lastError().isValid())
        return failure(CallBound::messageOr(sqlError(rowsQuery.lastError())));
    if (writer.isFull())
        return failure(writer.boundMessage());
    const QString id = call.request.queryId(QJsonArray { filters, sorts });
    return { true, QString(), writer.finish(QString(), id) };
}

DemoBridge::Written MySqlDemoService::script(const DemoBridge::Call &call)
{
    QString error;
    Login *login = loginOf(call, &error);
    if (!login)
        return failure(error);
    const QJsonArray parameters = call.parameters();
    const QString name = textOf(parameters.at(1));
    const QString schema = textOf(parameters.at(2));
    const QString entity = textOf(parameters.at(3));
    const QString kind = entity.toUpper();
    if (!scriptColumns().contains(kind))
        return failure(QStringLiteral("Script: the demo bridge scripts tables, views, procedures, "
                                      "functions and triggers, not \"%1\".")
                           .arg(entity));
    QSqlQuery query(QSqlDatabase::database(login->connection, false));
    query.setForwardOnly(true);
    if (!query.exec(
            QStringLiteral("SHOW CREATE %1 %2").arg(kind, MySqlNames::qualified(schema, name))))
        return failure(sqlError(query.lastError()));
    const QSqlRecord record = query.record();
    const int statement = record.indexOf(scriptColumns().value(kind));
    if (!query.next() || statement < 0)
        return failure(QStringLiteral("Script: SHOW CREATE gave no statement for %1.")
                           .arg(MySqlNames::qualified(schema, name)));
    if (query.isNull(statement))
        return failure(QStringLiteral("The definition of %1 is not visible to %2.")
                           .arg(MySqlNames::qualified(schema, name), login->user));
    MatrixReplyWriter writer;
    writer.beginTable(QStringLiteral("Script"), 1, 1);
    writer.addColumn(record.fieldName(0), QStringLiteral("VARCHAR"));
    writer.addColumn(QStringLiteral("CREATE ") + entity, QStringLiteral("LONGTEXT"));
    writer.beginRow();
    writer.textCell(1, query.value(0).toString());
    writer.textCell(2, query.value(statement).toString());
    writer.endRow();
    writer.endTable();
    return { true, QString(), writer.finish(QString()) };
}

DemoBridge::Written MySqlDemoService::execute(const DemoBridge::Call &call)
{
    QString error;
    Login *login = loginOf(call, &error);
    if (!login)
        return failure(error);
    const QJsonArray parameters = call.parameters();
    const QString text = textOf(parameters.at(1));
    const bool nonQuery = textOf(parameters.at(2)) == QLatin1String("S");
    const QString context = textOf(parameters.at(3));

    // The text runs in the login's own session: after USE of the database
    // asked for, or, asked for none, as the session stands (in none for a
    // new login, else where the last text left it). Nothing else runs on
    // the session between two texts.
    if (!context.isEmpty()) {
        QSqlQuery use(QSqlDatabase::database(login->connection, false));
        if (!use.exec(QStringLiteral("USE ") + MySqlNames::quoteIdentifier(context)))
            return failure(sqlError(use.lastError()));
    }

    QSqlDatabase db = QSqlDatabase::database(login->connection, false);
    CallBound::Watch watch = watchOf(m_server, connectionOf(db));
    if (MYSQL *mysql = connectionOf(db))
        return executeDirect(mysql, text, nonQuery, call.stream(), watch, login->collation);

    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.exec(text))
        return failure(sqlError(query.lastError()));
    MatrixReplyWriter writer;
    qint64 affected = 0;
    do {
        if (query.isSelect()) {
            if (!nonQuery) {
                const int tables = writer.tableCount();
                const QString name
                    = tables ? QStringLiteral("Table%1").arg(tables) : QStringLiteral("Table");
                if (!writeRawResult(writer, query, name))
                    writeResult(writer, query, name, 1, 1);
            }
        } else {
            affected += qMax(0, query.numRowsAffected());
        }
    } while (!writer.isFull() && query.nextResult());
    if (writer.isFull())
        return failure(writer.boundMessage());
    if (query.lastError().isValid())
        return failure(CallBound::messageOr(sqlError(query.lastError())));
    const QString message = !nonQuery && writer.tableCount() > 0
        ? rows(writer.rowCount(), "returned")
        : rows(affected, "affected");
    return { true, message, writer.finish(message) };
}

// The text run on MariaDB's own connection, each result read a row at a time
// as the server sends it (not stored first) and written as it is read; with
// a stream the reply goes out while it is written. A failure found after
// rows went out still ends the reply as a failure with MariaDB's message.
namespace {

// The connection's character set variables (and collation_connection, which
// sets character_set_connection without naming it) as a text leaves them,
// read from what MariaDB reports of their changes in its reply to each
// statement (session state tracking, which the demo's server is started
// with for all four): no statement of the bridge's own runs for it. The two
// of the connection always belong to one set, and each statement reports
// the one it set, at its end: a report of either one replaces what was
// known of the other.
class CharacterSets
{
public:
    // `collation`: the utf8mb4 collation the login's session was last in,
    // kept up to date here (empty: utf8mb4's own).
    explicit CharacterSets(QByteArray &collation)
        : m_collation(collation)
    {
    }

    // Takes in what the last reply reported.
    void read(MYSQL *mysql)
    {
        std::map<QByteArray, QByteArray> reported;
        const char *data = nullptr;
        size_t length = 0;
        int found
            = mysql_session_track_get_first(mysql, SESSION_TRACK_SYSTEM_VARIABLES, &data, &length);
        while (found == 0) {
            const QByteArray name(data, qsizetype(length));
            if (mysql_session_track_get_next(mysql, SESSION_TRACK_SYSTEM_VARIABLES, &data, &length)
                != 0)
                break;
            if (name == "character_set_client" || name == "character_set_connection"
                || name == "character_set_results" || name == Collation)
                reported[name] = QByteArray(data, qsizetype(length));
            found = mysql_session_track_get_next(
                mysql, SESSION_TRACK_SYSTEM_VARIABLES, &data, &length);
        }
        const auto collation = reported.find(Collation);
        const auto set = reported.find(QByteArrayLiteral("character_set_connection"));
        if (collation != reported.end()) {
            if (set == reported.end())
                m_values.erase(QByteArrayLiteral("character_set_connection"));
            if (collation->second.startsWith("utf8mb4_"))
                m_collation = collation->second;
        } else if (set != reported.end()) {
            // SET NAMES and the like report no collation: the set's own is
            // the one known.
            m_values.erase(Collation);
            if (set->second == "utf8mb4")
                m_collation.clear();
        }
        for (auto &[name, value] : reported)
            m_values[name] = std::move(value);
    }
    // Sets back what the text left in another set than utf8mb4, the
    // connection in the utf8mb4 collation the session was last in: what
    // `message` then says as well.
    QString setBack(MYSQL *mysql, const QString &message) const
    {
        QStringList left;
        QByteArrayList assignments;
        bool connectionSet = false;
        for (const auto &[name, value] : m_values) {
            const bool connection = name == Collation || name == "character_set_connection";
            // A collation of utf8mb4 keeps the set.
            if (name == Collation ? value.startsWith("utf8mb4_") : value == "utf8mb4")
                continue;
            left << QStringLiteral("%1 %2").arg(QString::fromLatin1(name),
                value.isEmpty() ? QStringLiteral("NULL") : QString::fromUtf8(value));
            if (!connection)
                assignments << name + " = utf8mb4";
            else if (!std::exchange(connectionSet, true))
                // A name MariaDB reported, written out only when it is one.
                assignments << (collationName().match(QString::fromLatin1(m_collation)).hasMatch()
                        ? Collation + " = '" + m_collation + "'"
                        : QByteArray("character_set_connection = utf8mb4"));
        }
        if (left.isEmpty())
            return message;
        const QString changed
            = QStringLiteral("The text left the connection's character set changed (%1); the "
                             "demo bridge reads and writes in utf8mb4 only")
                  .arg(left.join(QStringLiteral(", ")));
        const QByteArray set = "SET " + assignments.join(", ");
        const QString outcome
            = mysql_real_query(mysql, set.constData(), static_cast<unsigned long>(set.size())) == 0
            ? QStringLiteral(", and set it back to utf8mb4.")
            : QStringLiteral(", and could not set it back: %1")
                  .arg(reasonOr(QString::fromUtf8(mysql_error(mysql))));
        return message + QLatin1Char(' ') + changed + outcome;
    }

    // The connection's character_set_results as the text left it so far;
    // empty where it is UTF-8 or NULL (names then come in UTF-8).
    QByteArray results() const
    {
        const auto found = m_values.find("character_set_results");
        return found == m_values.end() ? QByteArray() : found->second;
    }

private:
    static inline const QByteArray Collation = QByteArrayLiteral("collation_connection");

    static const QRegularExpression &collationName()
    {
        static const QRegularExpression name(QStringLiteral("^utf8mb4_[a-z0-9_]+$"));
        return name;
    }

    std::map<QByteArray, QByteArray> m_values;
    QByteArray &m_collation;
};

DemoBridge::Written executeDirect(MYSQL *mysql, const QString &text, bool nonQuery,
    ReplyStream *stream, CallBound::Watch &watch, QByteArray &collation)
{
    // While a piece goes to the client the call waits on the client, not on
    // the statement.
    MatrixReplyWriter writer = stream ? MatrixReplyWriter([stream, &watch](QByteArrayView piece) {
        const CallBound::Watch::Away away(watch);
        stream->send(piece);
    })
                                      : MatrixReplyWriter();
    CharacterSets sets(collation);
    // MariaDB's message, or that of the bound that ended the statement.
    const auto failed = [&] {
        const QString reason = writer.isFull()
            ? writer.boundMessage()
            : CallBound::messageOr(reasonOr(QString::fromUtf8(mysql_error(mysql))));
        sets.read(mysql);
        const QString message = sets.setBack(mysql, reason);
        return DemoBridge::Written { false, message, writer.fail(message) };
    };
    const QByteArray sql = text.toUtf8();
    if (mysql_real_query(mysql, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
        return failed();
    qint64 affected = 0;
    for (;;) {
        sets.read(mysql);
        if (MYSQL_RES *result = mysql_use_result(mysql)) {
            if (nonQuery) {
                while (mysql_fetch_row(result)) { }
            } else {
                const int tables = writer.tableCount();
                writeRawResult(writer, result,
                    tables ? QStringLiteral("Table%1").arg(tables) : QStringLiteral("Table"),
                    sets.results());
                // A reply that reached its size bound takes no more rows:
                // the statement is ended, and what it sent before it ended
                // read and dropped.
                if (writer.isFull()) {
                    watch.cancelNow();
                    while (mysql_fetch_row(result)) { }
                }
            }
            const bool broken = mysql_errno(mysql) != 0 || writer.isFull();
            sets.read(mysql);
            mysql_free_result(result);
            if (broken)
                return failed();
        } else if (mysql_field_count(mysql) == 0) {
            const my_ulonglong count = mysql_affected_rows(mysql);
            if (count != static_cast<my_ulonglong>(-1))
                affected += qint64(count);
        } else {
            return failed();
        }
        const int next = mysql_next_result(mysql);
        if (next > 0)
            return failed();
        if (next < 0)
            break;
    }
    // A statement stopped by the bound fails the call, whatever it answered
    // (an interrupted SLEEP() answers 1).
    if (CallBound::stopped())
        return failed();
    const QString message = sets.setBack(mysql,
        !nonQuery && writer.tableCount() > 0 ? rows(writer.rowCount(), "returned")
                                             : rows(affected, "affected"));
    return { true, message, writer.finish(message) };
}

} // namespace

void MySqlDemoService::writeResult(MatrixReplyWriter &writer, QSqlQuery &query,
    const QString &table, quint64 currentPage, quint64 totalPages)
{
    const QSqlRecord record = query.record();
    writer.beginTable(table, currentPage, totalPages);
    QList<int> types;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        writer.addColumn(
            field.name(), typeName(field.typeID(), field.metaType().id() == QMetaType::QString));
        types << record.field(i).typeID();
    }
    while (!writer.isFull() && query.next()) {
        writer.beginRow();
        for (int i = 0; i < types.size(); ++i)
            writeCell(writer, i + 1, query, i, types.at(i));
        writer.endRow();
    }
    writer.endTable();
}
