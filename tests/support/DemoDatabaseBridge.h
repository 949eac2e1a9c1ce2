#pragma once

#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/MD5.h"
#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/DemoData.h"
#include "support/SilentDelegate.h"

#include "support/Waits.h"

#include <memory>

// The demo bridge answering one module (its Service) from the test run's
// database server (its own when run alone), and a bridge record of it. The
// bridge login is made once; use() points the bridge client at the bridge
// with that login's token. Main thread.
template <typename Service, typename DatabaseServer> class DemoDatabaseBridge
{
public:
    // False, and why in *error, when the server or the bridge is not there.
    bool start(QString *error)
    {
        m_server = DatabaseServer::shared(error);
        if (!m_server)
            return false;
        m_demo = std::make_unique<DemoBridge>();
        if (!m_demo->isListening()) {
            *error = QStringLiteral("the demo bridge does not listen");
            return false;
        }
        m_service = std::make_unique<Service>(*m_demo, *m_server);
        const DemoData data = DemoData::standard();
        m_bridge.setServer(QStringLiteral("127.0.0.1"));
        m_bridge.setPort(int(m_demo->port()));
        m_bridge.setTimeout(600);
        m_bridge.setUserid(data.user);
        m_bridge.setPassword(MD5(data.password));
        return true;
    }

    void stop()
    {
        m_service.reset();
        m_demo.reset();
    }

    // The bridge client on the demo bridge, logged in; false when the login
    // failed.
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

    DatabaseServer *server() const { return m_server; }
    DemoBridge *bridge() const { return m_demo.get(); }

private:
    DatabaseServer *m_server = nullptr;
    std::unique_ptr<DemoBridge> m_demo;
    std::unique_ptr<Service> m_service;
    SilentDelegate m_delegate;
    Bridge m_bridge;
    QString m_token;
};
