#pragma once

#include <QString>

// Where CryptoHelper gets the application-wide password from. The
// application provides one at start-up; it makes the password on first use
// and keeps it from then on. CryptoHelper serialises its calls, so a source
// need not lock; it may be called from any thread.
class ApplicationPasswordSource
{
public:
    virtual ~ApplicationPasswordSource() = default;

    // The password; null when none can be had.
    virtual QString applicationPassword() = 0;
};
