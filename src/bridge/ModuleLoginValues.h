#pragma once

#include <QString>
#include <QVariant>

class Server;

// The values of a stored server as a module login sends them. A login keeps
// its parameters in their places, so a missing text goes as the empty text,
// unless the module must not send it so (required(): the login is refused
// with the module's message). Stored secrets go re-encrypted for the bridge:
// decrypted with the application password and encrypted again keyed by the
// bridge token, so the plain text never leaves the device; a secret that
// can no longer be decrypted refuses the login rather than sending what
// would only fail at the server with a misleading message.
//
// A refusal is an Exception named by refusalName(): whoever sends the login
// shows its reason in an "Error" alert and sends nothing. Main thread (it
// reads the bridge token and a stored record).
class ModuleLoginValues
{
public:
    explicit ModuleLoginValues(const Server &server);

    const Server &server() const { return m_server; }

    // The stored password, as the bridge reads it.
    QVariant password() const;
    // Another stored secret (Access keeps the database password so).
    QVariant secret(const QString &stored) const;
    // The bridge token, which every module login sends last.
    QVariant bridgeToken() const;

    // A text, the empty text when there is none.
    static QVariant text(const QString &value);
    // A number (a form may leave it as text); anything else as it stands.
    static QVariant number(const QVariant &value);
    // "S" for a flag that is on, "N" otherwise (also when it is unset).
    static QVariant yesNo(const QVariant &value);
    static bool isYes(const QVariant &value);
    // A text that must be there; refuses the login with the message when it
    // is missing or empty.
    static QVariant required(const QString &value, const QString &message);
    // A number that must be there; refuses the login as required().
    static QVariant requiredNumber(const QVariant &value, const QString &message);

    [[noreturn]] static void refuse(const QString &reason);
    static QString refusalName();

private:
    const Server &m_server;
};
