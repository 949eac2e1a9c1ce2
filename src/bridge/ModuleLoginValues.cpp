/*
 * Shapes a stored server's fields into login parameters: missing values become the empty text or
 * "S"/"N" flags, while a required value that is absent, or a secret that cannot be decrypted,
 * throws through refuse().
 */
#include "bridge/ModuleLoginValues.h"

#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/Server.h"
#include "bridge/StringEncryption.h"
#include "platform/Exception.h"
#include "utilities/LocalizedStrings.h"

ModuleLoginValues::ModuleLoginValues(const Server &server)
    : m_server(server)
{
}

QVariant ModuleLoginValues::password() const
{
    return secret(m_server.password());
}

QVariant ModuleLoginValues::secret(const QString &stored) const
{
    // An empty stored secret goes as the empty text, with no decryption or re-encryption.
    if (stored.isEmpty())
        return QStringLiteral("");
    const QString plain = CryptoHelper::decrypt(stored);
    // A null result means decryption failed and refuses the login; an empty, non-null result is
    // still encrypted.
    if (plain.isNull())
        refuse(LocalizedStrings::PasswordInvalid());
    const QString encrypted = StringEncryption::EncryptString(plain, BridgeCaller::Token());
    // A null encryption result is sent as the empty text.
    return encrypted.isNull() ? QStringLiteral("") : encrypted;
}

QVariant ModuleLoginValues::bridgeToken() const
{
    return text(BridgeCaller::Token());
}

QVariant ModuleLoginValues::text(const QString &value)
{
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

QVariant ModuleLoginValues::number(const QVariant &value)
{
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    if (ok)
        return n;
    // A value that does not convert passes as it stands, an invalid one as an invalid QVariant;
    // "42" gives 42, "abc" stays "abc".
    return value.isValid() ? value : QVariant();
}

bool ModuleLoginValues::isYes(const QVariant &value)
{
    if (!value.isValid())
        return false;
    const QString textValue = value.toString().trimmed().toLower();
    if (textValue == QLatin1String("true") || textValue == QLatin1String("yes")
        || textValue == QLatin1String("s"))
        return true;
    // Other values are on when their integer reading is non-zero, so "1" is on and "no" or "0" is
    // off.
    return value.toInt() != 0;
}

QVariant ModuleLoginValues::yesNo(const QVariant &value)
{
    return isYes(value) ? QStringLiteral("S") : QStringLiteral("N");
}

QVariant ModuleLoginValues::required(const QString &value, const QString &message)
{
    if (value.isEmpty())
        refuse(message);
    return value;
}

QVariant ModuleLoginValues::requiredNumber(const QVariant &value, const QString &message)
{
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    if (!ok)
        refuse(message);
    return n;
}

void ModuleLoginValues::refuse(const QString &reason)
{
    throw Exception(refusalName(), reason);
}

QString ModuleLoginValues::refusalName()
{
    return QStringLiteral("ModuleLoginRefused");
}
