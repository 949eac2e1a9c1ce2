#pragma once

class QString;

// The receiver of the SQL pad's keys; held weakly by the pad. A receiver
// that keeps the base version ignores the taps. Main thread only.
class SqlKeyboardProtocol
{
public:
    virtual ~SqlKeyboardProtocol() = default;

    // A key was tapped; `keyword` is its text.
    virtual void clickedSql(const QString &keyword) { static_cast<void>(keyword); }
};
