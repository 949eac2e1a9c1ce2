#pragma once

#include "bridge/ApplicationPasswordSource.h"

// The application-wide password as the settings keep it, under
// CryptoHelper::applicationPasswordKey(): made on first use and stored from
// then on. Given to CryptoHelper at start-up, which owns it from then and
// serialises its calls; the settings store may be used from any thread.
class ApplicationPasswordStore : public ApplicationPasswordSource
{
public:
    QString applicationPassword() override;

    // Makes a store the source of CryptoHelper's application password.
    static void install();
};
