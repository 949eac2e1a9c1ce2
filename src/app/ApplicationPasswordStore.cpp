/*
 * Serves CryptoHelper's application password from the settings, creating and storing one on first
 * use.
 */
#include "app/ApplicationPasswordStore.h"

#include "bridge/CryptoHelper.h"
#include "core/Preferences.h"

#include <memory>

QString ApplicationPasswordStore::applicationPassword()
{
    const QString key = CryptoHelper::applicationPasswordKey();
    const QString stored = Preferences::value(key).toString();
    // An empty stored value counts as absent, so a fresh password is made and kept.
    if (!stored.isEmpty())
        return stored;
    const QString made = CryptoHelper::newApplicationPassword();
    Preferences::setValue(key, made);
    return made;
}

void ApplicationPasswordStore::install()
{
    CryptoHelper::setApplicationPasswordSource(std::make_shared<ApplicationPasswordStore>());
}
