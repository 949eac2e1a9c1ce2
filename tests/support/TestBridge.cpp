#include "support/TestBridge.h"

#include "bridge/Bridge.h"
#include "demo/bridge/BridgeDouble.h"

#include <QCryptographicHash>

Bridge *makeBridge(const BridgeDouble &double_, int timeoutSeconds, QObject *parent)
{
    auto *bridge = new Bridge(parent);
    bridge->setServer(QStringLiteral("127.0.0.1"));
    bridge->setPort(int(double_.port()));
    bridge->setSsl(double_.isHttps());
    bridge->setTimeout(timeoutSeconds);
    bridge->setUserid(QStringLiteral("admin"));
    bridge->setPassword(
        QString::fromLatin1(QCryptographicHash::hash("secret", QCryptographicHash::Md5).toHex()));
    return bridge;
}
