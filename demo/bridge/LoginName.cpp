/*
 * Checks a module login's user name before any connection and supplies the two refusal texts.
 */
#include "demo/bridge/LoginName.h"

#include <algorithm>

namespace LoginName {

QString refusal(const QString &user)
{
    // Any character of category Other_Control, NUL and tab among them, refuses the name.
    if (std::any_of(user.cbegin(), user.cend(),
            [](QChar c) { return c.category() == QChar::Other_Control; }))
        return controlMessage();
    if (user.isEmpty())
        return emptyMessage();
    // A null string means the name is not refused.
    return {};
}

QString emptyMessage()
{
    return QStringLiteral("The user name is empty: the demo bridge logs in to its servers only "
                          "in a name given. Log in as the demo's own user.");
}

QString controlMessage()
{
    return QStringLiteral("The user name holds a control character, which no user name of the "
                          "demo's servers holds: the demo bridge does not send it. Log in as "
                          "the demo's own user.");
}

} // namespace LoginName
