#pragma once

#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/MD5.h"
#include "bridge/SingleResponse.h"
#include "bridge/StringEncryption.h"
#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/DemoData.h"
#include "demo/sqlserver/SqlServerDemoService.h"
#include "support/SilentDelegate.h"

#include "support/Waits.h"

#include <memory>

// The demo bridge answering the SQL Server module from its demo instance
// in SQLite, a bridge record of it and the two logins: use() points the
// bridge client at the bridge with a bridge token, logIn() logs in to the
// demo SQL Server and keeps the application token. Main thread.
class DemoSqlServer
{
public:
    // False, and why in *error, when the bridge or the instance is not there.
    bool start(QString *error)
    {
        m_demo = std::make_unique<DemoBridge>();
        if (!m_demo->isListening()) {
            *error = QStringLiteral("the demo bridge does not listen");
            return false;
        }
        m_service = std::make_unique<SqlServerDemoService>(*m_demo);
        if (!m_service->instance().error().isEmpty()) {
            *error = m_service->instance().error();
            return false;
        }
        const DemoData data = DemoData::standard();
        m_bridge.setServer(QStringLiteral("127.0.0.1"));
        m_bridge.setPort(int(m_demo->port()));
        m_bridge.setTimeout(60);
        m_bridge.setUserid(data.user);
        m_bridge.setPassword(MD5(data.password));
        return true;
    }

    void stop()
    {
        m_service.reset();
        m_demo.reset();
        m_token.clear();
    }

    // The bridge client on the demo bridge with a bridge token.
    bool use()
    {
        BridgeCaller::setBridgeUrl(&m_bridge);
        if (m_token.isEmpty()) {
            bool answered = false;
            BridgeCaller::GetToken(&m_bridge, &m_delegate, &m_delegate,
                [&answered](const BridgeResponsePtr &) { answered = true; });
            if (!waitUntil([&answered] { return answered; }))
                return false;
            m_token = BridgeCaller::Token();
        }
        BridgeCaller::setToken(m_token);
        return !m_token.isEmpty();
    }

    // The demo SQL Server's login, as the module sends it; the application
    // token is kept. Empty when the login failed.
    QString logIn(const QString &password = QStringLiteral("sqlserver-demo"))
    {
        if (!use())
            return QString();
        const QVariantList parameters { QStringLiteral("127.0.0.1"), QStringLiteral("demo"),
            StringEncryption::EncryptString(password, BridgeCaller::Token()), QStringLiteral("N"),
            BridgeCaller::Token() };
        QString token;
        bool answered = false;
        BridgeCaller::InvokeSingle(
            QStringLiteral("Velmora.Bridge.Sql.Connection, Velmora.Bridge.Sql"),
            QStringLiteral("GetToken"), parameters, &m_delegate, &m_delegate,
            [&](const BridgeResponsePtr &response) {
                answered = true;
                const SingleResponse *reply = response ? response->singleResponse() : nullptr;
                if (reply && reply->Success() && !reply->Rows().isEmpty())
                    token = reply->Rows().first().toString();
            },
            QVariant(), false);
        if (!waitUntil([&answered] { return answered; }))
            return QString();
        BridgeCaller::setAppToken(token);
        return token;
    }

    DemoBridge *bridge() const { return m_demo.get(); }
    SqlServerDemoService *service() const { return m_service.get(); }
    Bridge *record() { return &m_bridge; }

private:
    std::unique_ptr<DemoBridge> m_demo;
    std::unique_ptr<SqlServerDemoService> m_service;
    SilentDelegate m_delegate;
    Bridge m_bridge;
    QString m_token;
};
