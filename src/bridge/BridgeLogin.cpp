/*
 * Runs the login as two chained single calls. The handler of the version check starts the GetToken
 * call, with credentials captured up front, but only if the bridge is new enough. The handler of
 * that call stores the token and then runs the caller's handler. Both calls use the same delegate
 * and receiver. DelegateRef and a QPointer keep the second call from being given a delegate or
 * context that was destroyed in the meantime.
 */
#include "bridge/BridgeLogin.h"

#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/ModuleLogin.h"
#include "bridge/ModuleLoginValues.h"
#include "bridge/SingleResponse.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

const char *const VersionType = "Ostrada.Bridge.License";
const char *const VersionMethod = "VersionCheck";
const char *const LoginType = "Hollin.Service.Authentication, Hollin.Service";
const char *const LoginMethod = "GetToken";

// Guards a delegate across two calls (the version check and the login).
struct DelegateRef
{
    explicit DelegateRef(BridgeCallerProtocol *delegate)
        : raw(delegate)
        , object(dynamic_cast<QObject *>(delegate))
        , tracked(!object.isNull())
    {
    }
    // A delegate that is a QObject is tracked and reads null once it is destroyed. One that is not
    // a QObject cannot be checked and is passed on as it is.
    BridgeCallerProtocol *get() const { return tracked && !object ? nullptr : raw; }

    BridgeCallerProtocol *raw;
    QPointer<QObject> object;
    // Records whether the delegate was a QObject when it was wrapped. Without this flag, a plain
    // delegate, whose QPointer is always null, would look like a destroyed one.
    bool tracked;
};

} // namespace

bool BridgeLogin::isOutdatedBridge(const QString &version)
{
    const QStringList parts = version.trimmed().split(QLatin1Char('.'));
    // Only a version whose first two parts are exactly "1" and "5" can be outdated, so "1.6.0" and
    // "2.5.1" pass.
    if (parts.value(0) != QLatin1String("1") || parts.value(1) != QLatin1String("5"))
        return false;
    const QString third = parts.value(2);
    qsizetype digits = 0;
    while (digits < third.size() && third.at(digits).isDigit())
        ++digits;
    // A third part that does not start with a digit, as in "1.5" or "1.5.rc", counts as outdated.
    if (digits == 0)
        return true;
    // Only the leading digits count: "1.5.4b" reads 4 and is outdated, while "1.5.10" reads 10 and
    // passes.
    return third.left(digits).toLongLong() <= 4;
}

void BridgeLogin::logIn(const Bridge *bridge, BridgeCallerProtocol *delegate, QObject *context,
    const BridgeResponseHandler &handler)
{
    // A null bridge does nothing: no call is made, and neither the delegate nor the handler is
    // told.
    if (!bridge)
        return;
    BridgeCaller::setBridgeUrl(bridge);
    // The record may be gone by the time the version reply arrives.
    const QVariantList credentials { ModuleLoginValues::text(bridge->userid()),
        ModuleLoginValues::text(bridge->password()) };
    const DelegateRef delegateRef(delegate);
    // The login call is bound to the same receiver; the version handler only
    // runs while it lives.
    const QPointer<QObject> receiver(context);

    const BridgeResponseHandler afterLogin = [handler](const BridgeResponsePtr &response) {
        const SingleResponse *reply = response->singleResponse();
        // A failed login returns without calling the caller's handler, and the token stays as it
        // was.
        if (!reply || !reply->Success())
            return; // the bridge's message has been shown
        const std::optional<QString> token = ModuleLogin::tokenOf(*reply);
        if (!token) {
            MessageHelper::ShowMessage(LocalizedStrings::LoginWithoutToken(), true);
            return;
        }
        BridgeCaller::setToken(*token);
        if (handler)
            handler(response);
    };

    const BridgeResponseHandler afterVersion
        = [credentials, delegateRef, receiver, afterLogin](const BridgeResponsePtr &response) {
              const SingleResponse *reply = response->singleResponse();
              if (!reply || !reply->Success()) {
                  MessageHelper::ShowMessage(LocalizedStrings::LatestBridgeServer(), false);
                  return;
              }
              const QVariantList rows = reply->Rows();
              if (rows.size() == 2) {
                  MessageHelper::ShowMessage(rows.at(0).toString(), false);
                  return;
              }
              // An empty row list also counts as outdated. Otherwise the first row holds the
              // version text.
              if (rows.isEmpty() || isOutdatedBridge(rows.at(0).toString())) {
                  MessageHelper::ShowMessage(LocalizedStrings::LatestBridgeServer(), false);
                  return;
              }
              // The login gets the delegate as it is now, so a delegate that is a QObject and was
              // destroyed after logIn is passed as null.
              BridgeCaller::InvokeSingle(QString::fromLatin1(LoginType),
                  QString::fromLatin1(LoginMethod), credentials, delegateRef.get(),
                  receiver.data(), afterLogin, QVariant(), false);
          };

    // The application's own version is the check's only argument. Nothing more happens until
    // afterVersion runs.
    BridgeCaller::InvokeSingle(QString::fromLatin1(VersionType),
        QString::fromLatin1(VersionMethod),
        QVariantList { QCoreApplication::applicationVersion() }, delegate, context, afterVersion,
        QVariant(), false);
}
