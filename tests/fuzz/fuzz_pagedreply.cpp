// Paged replies. The transport reads a body with simdjson and leaves what
// simdjson cannot settle to QJsonDocument (read with the body's bytes at
// hand, for the page numbers as written), so the two routes must agree on
// every body that both take: the same reply, or the same reading error.
// simdjson's route has two roads where the build has the one-pass reading
// (it and simdjson's document alone), which must agree on every body.
#include "bridge/MatrixReplyDocumentReader.h"
#include "bridge/MatrixReplyParser.h"
#include "platform/Exception.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

namespace {

QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("<nil>") : u'"' + value + u'"';
}

// The type travels with the value: an integer must not come out as a double.
QString describe(const QVariant &value)
{
    if (!value.isValid())
        return QStringLiteral("<nil>");
    QString shown;
    switch (value.metaType().id()) {
    case QMetaType::Double:
        shown = QString::number(value.toDouble(), 'g', 17);
        break;
    case QMetaType::QVariantList: {
        QStringList items;
        for (const QVariant &item : value.toList())
            items << describe(item);
        shown = items.join(u',');
        break;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QStringList items;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            items << text(it.key()) + u':' + describe(it.value());
        shown = items.join(u',');
        break;
    }
    default:
        shown = text(value.toString());
        break;
    }
    return QStringLiteral("%1(%2)").arg(QLatin1StringView(value.typeName()), shown);
}

QString describe(const MatrixReplyParser::Reply &reply)
{
    QStringList out;
    out << QStringLiteral("Success %1 Message %2 Id %3")
               .arg(reply.success)
               .arg(text(reply.message), text(reply.id));
    for (const ResponseTable &table : reply.tables) {
        out << QStringLiteral("Table %1 %2/%3")
                   .arg(text(table.Name()))
                   .arg(table.CurrentPage())
                   .arg(table.TotalPages());
        out << describe(table.toDictionary());
        QStringList hidden;
        for (const ResponseColumn &column : table.Columns())
            hidden << text(column.Hide());
        out << QStringLiteral("Hide ") + hidden.join(u',');
        // The grids' way in: by row and column name.
        for (int row = 0; row < table.rowCount(); ++row) {
            QStringList named;
            for (const ResponseColumn &column : table.Columns())
                named << describe(table.value(row, column.Name()));
            out << QStringLiteral("Row %1: ").arg(row) + named.join(u',');
        }
    }
    return out.join(u'\n');
}

// What a route made of the body: the reply, or the reason it gave up.
QString outcome(const std::function<MatrixReplyParser::Reply()> &read)
{
    try {
        return describe(read());
    } catch (const Exception &exception) {
        return QStringLiteral("Exception ") + exception.name() + u' ' + exception.reason();
    }
}

[[noreturn]] void disagree(const QString &fast, const QString &document,
    const char *first = "simdjson", const char *second = "QJsonDocument")
{
    std::fprintf(stderr, "The readers disagree.\n%s:\n%s\n%s:\n%s\n", first, qPrintable(fast),
        second, qPrintable(document));
    std::abort();
}

// What simdjson's route made of the body on one road: whether it took the
// body (a reply or a reading error), and the outcome.
std::pair<bool, QString> simdjsonRoute(const QByteArray &body, bool onePass)
{
    MatrixReplyDocumentReader::setOnePassUsed(onePass);
    std::optional<MatrixReplyParser::Reply> parsed;
    const QString read = outcome([&] {
        parsed = MatrixReplyParser::parse(body);
        return parsed ? *parsed : MatrixReplyParser::Reply();
    });
    MatrixReplyDocumentReader::setOnePassUsed(true);
    return { parsed.has_value() || read.startsWith(QLatin1String("Exception ")), read };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));

    const auto [fastTook, fast] = simdjsonRoute(body, true);
    if (MatrixReplyDocumentReader::onePassBuilt()) {
        const auto [documentTook, document] = simdjsonRoute(body, false);
        if (documentTook != fastTook || document != fast)
            disagree(fastTook ? fast : QStringLiteral("refused"),
                documentTook ? document : QStringLiteral("refused"), "one pass",
                "simdjson's document");
    }

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        // The one difference the fast reader documents: a number too small
        // for a double reads as 0 there, where QJsonDocument refuses it.
        if (fastTook && error.error != QJsonParseError::IllegalNumber)
            disagree(fast, QStringLiteral("refused: ") + error.errorString());
        return 0;
    }
    if (!document.isObject()) {
        if (fastTook)
            disagree(fast, QStringLiteral("not an object"));
        return 0;
    }
    const QString careful
        = outcome([&] { return MatrixReplyParser::read(document.object(), body); });
    if (fastTook && fast != careful)
        disagree(fast, careful);
    return 0;
}
