/*
 * Maps the filter wire words to SQL comparison operators, builds escaped LIKE patterns and turns
 * JSON parameters into text for the demo's SQL-answered services; the functions are independent
 * and share only one constant table.
 */
#include "demo/bridge/DemoSql.h"

#include <QJsonArray>
#include <QJsonDocument>

const QHash<QString, QString> &DemoSql::comparisons()
{
    static const QHash<QString, QString> operators {
        { QStringLiteral("Equal To"), QStringLiteral("=") },
        { QStringLiteral("Not Equal To"), QStringLiteral("<>") },
        { QStringLiteral("Greater Than"), QStringLiteral(">") },
        { QStringLiteral("Greater Than or Equal To"), QStringLiteral(">=") },
        { QStringLiteral("Less Than"), QStringLiteral("<") },
        { QStringLiteral("Less Than or Equal To"), QStringLiteral("<=") },
        { QStringLiteral("Contains"), QStringLiteral("LIKE") },
        { QStringLiteral("Not Contains"), QStringLiteral("NOT LIKE") },
    };
    return operators;
}

QString DemoSql::containing(const QString &text)
{
    QString escaped = text;
    // The escape character is doubled first: doubled after the other two, it would double the !
    // they add, so "a%" would become "a!!%" instead of "a!%".
    escaped.replace(QLatin1Char('!'), QLatin1String("!!"));
    escaped.replace(QLatin1Char('%'), QLatin1String("!%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("!_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString DemoSql::textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        // QJsonDocument writes only arrays or objects, so the number is wrapped in a one-element
        // array and the brackets are sliced off, leaving the number exactly as compact JSON writes
        // it.
        return QString::fromUtf8(QJsonDocument(QJsonArray { value })
                                     .toJson(QJsonDocument::Compact)
                                     .sliced(1)
                                     .chopped(1));
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return {};
    }
}
