/*
 * Completes and saves a database connection form: Save copies the given values, fills each key
 * whose value is nil from defaults(), replaces a newly typed password with its encryption, then
 * hands the map to saveRecord.
 */
#include "modules/database/framework/DatabaseDetailViewController.h"

#include "bridge/CryptoHelper.h"
#include "utilities/RunTime.h"
#include "views/forms/FormBinding.h"

namespace {

const QString PasswordKey = QStringLiteral("password");

} // namespace

DatabaseDetailViewController::DatabaseDetailViewController(QObject *parent)
    : QuickDetailViewController(parent)
{
}

bool DatabaseDetailViewController::Save(const QVariantMap &given)
{
    QVariantMap values = given;
    const QVariantMap fallback = defaults();
    for (auto it = fallback.constBegin(); it != fallback.constEnd(); ++it) {
        if (RunTime::isNil(values.value(it.key())))
            values.insert(it.key(), it.value());
    }
    if (values.contains(PasswordKey)) {
        const QString entered = values.value(PasswordKey).toString();
        const QString stored
            = FormBinding::valueForKey(currentRow(), PasswordKey).value_or(QVariant()).toString();
        // An empty password, or one equal to the stored encrypted text, is left as it is, so
        // stored text is never encrypted a second time.
        if (!entered.isEmpty() && entered != stored)
            values.insert(PasswordKey, CryptoHelper::encrypt(entered));
    }
    return saveRecord(values);
}
