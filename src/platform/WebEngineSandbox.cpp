/*
 * Decides, before the web engine starts, whether it would end the process for running as root with
 * its sandbox on. The rule is a pure function over root status, environment and arguments; the
 * no-argument form feeds it the live values.
 */
#include "platform/WebEngineSandbox.h"

#include <QCoreApplication>
#include <QMutex>

#include <unistd.h>

namespace {

const QString NoSandbox = QStringLiteral("--no-sandbox");

QMutex &lock()
{
    static QMutex mutex;
    return mutex;
}

std::optional<bool> &rootOverride()
{
    static std::optional<bool> root;
    return root;
}

bool runningAsRoot()
{
    {
        QMutexLocker locker(&lock());
        // An override from setRunningAsRoot wins over the real user ids; the lock guards only the
        // override.
        if (rootOverride())
            return *rootOverride();
    }
    return ::getuid() == 0 || ::geteuid() == 0;
}

} // namespace

bool WebEngineSandbox::refusesToStart()
{
    std::optional<QString> flags;
    if (qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    return refusesToStart(runningAsRoot(),
        qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), flags,
        QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList());
}

bool WebEngineSandbox::refusesToStart(bool root, bool sandboxDisabled,
    const std::optional<QString> &chromiumFlags, const QStringList &arguments)
{
    if (!root || sandboxDisabled)
        return false;
    // The engine reads its switches from the flags variable when it is set,
    // and from the program's arguments only otherwise.
    const QStringList switches = chromiumFlags
        ? chromiumFlags->simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)
        : arguments.mid(1);
    // Only the exact switch counts: flags "--foo  --no-sandbox" split into two switches and answer
    // false, while "--no-sandbox=1" does not match.
    return !switches.contains(NoSandbox);
}

void WebEngineSandbox::setRunningAsRoot(std::optional<bool> root)
{
    QMutexLocker locker(&lock());
    rootOverride() = root;
}
