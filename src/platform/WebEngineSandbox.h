#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Whether the web engine may start in this process. The engine runs its
// pages inside a sandbox that it will not start for the root user (a
// container, a CI machine): asked to, it ends the whole process. Its
// documented switches run it without the sandbox: QTWEBENGINE_DISABLE_SANDBOX
// set in the environment, or --no-sandbox among the program's arguments (or
// in QTWEBENGINE_CHROMIUM_FLAGS, which then stands for the arguments). Pages
// are refused before the engine starts when it would refuse them.
// Class methods only; any thread.
class WebEngineSandbox
{
public:
    WebEngineSandbox() = delete;

    // True when starting the engine in this process would end it.
    static bool refusesToStart();
    // The rule over what the process runs as and how it was started:
    // `chromiumFlags` is QTWEBENGINE_CHROMIUM_FLAGS when it is set.
    static bool refusesToStart(bool root, bool sandboxDisabled,
        const std::optional<QString> &chromiumFlags, const QStringList &arguments);
    // Counts the process as run by root or not (nullopt: as it is).
    static void setRunningAsRoot(std::optional<bool> root);
};
