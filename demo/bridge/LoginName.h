#pragma once

#include <QString>

// A module login's user name as the demo's database servers would read it.
// Both client libraries (libpq, MariaDB's) send a name cut at its first NUL,
// and an empty one as the name of the user that runs the bridge, which is
// an administrator of both servers: so a name that is empty, or that holds
// a control character (a NUL among them), is refused before any connection,
// with a reply that names no one. What is left reaches the server as
// written, where the server's own isAdministrator() reads it. Any thread.
namespace LoginName {

// Why the server would not read `user` as the name written (see above);
// null when it would.
QString refusal(const QString &user);

QString emptyMessage();
QString controlMessage();

} // namespace LoginName
