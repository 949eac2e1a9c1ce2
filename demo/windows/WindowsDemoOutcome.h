#pragma once

#include <QString>

// The outcome of a state change on the demo machine: whether it was made,
// and what the bridge says (the reply's row on success, its message on
// failure). A plain value; any thread.
struct WindowsDemoOutcome
{
    bool ok = false;
    QString message;

    static WindowsDemoOutcome done(const QString &message) { return { true, message }; }
    static WindowsDemoOutcome refused(const QString &message) { return { false, message }; }
};
