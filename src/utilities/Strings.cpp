/*
 * Turns any QVariant into display text: empty for no value, Qt's string conversion where it yields
 * text, else the QDebug description.
 */
#include "utilities/Strings.h"

#include <QDebug>

QString Strings::getString(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("");
    if (value.canConvert<QString>()) {
        const QString text = value.toString();
        if (!text.isNull() || value.metaType().id() == QMetaType::QString)
            return text.isNull() ? QStringLiteral("") : text;
    }
    QString description;
    QDebug(&description).noquote().nospace() << value;
    return description;
}
