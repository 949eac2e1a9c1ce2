#pragma once

// What the demo bridge's SQL-answered services share in reading a call:
// the wire words of the filter operators with their SQL comparison, the
// pattern of a search, and a parameter as text. Any thread.
#include <QHash>
#include <QJsonValue>
#include <QString>

namespace DemoSql {

// "Equal To" -> "=", ..., "Not Contains" -> "NOT LIKE".
const QHash<QString, QString> &comparisons();

// A LIKE pattern that finds the text anywhere, its own % and _ taken as
// they are (with ESCAPE '!').
QString containing(const QString &text);

// A parameter as text: strings as they are, numbers in their shortest form,
// booleans as 1 or 0; null when there is none.
QString textOf(const QJsonValue &value);

} // namespace DemoSql
