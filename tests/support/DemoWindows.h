#pragma once

#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/MD5.h"
#include "bridge/Server.h"
#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/DemoData.h"
#include "demo/windows/WindowsDemoService.h"
#include "support/SilentDelegate.h"

#include "support/Waits.h"

#include <memory>

// The demo bridge answering the Windows module from its demo machine, a
// bridge record of it and the demo data's Windows server as the import
// stores it. The clock of the demo machine is the one given (the test's
// fixed moment, for event logs). use() points the bridge client at the
// bridge and logs in to it; logInToMachine() makes the module's login
// with a domain of the caller's choice. Main thread.
class DemoWindows
{
public:
    bool start(WindowsDemoMachine::Clock clock = &QDateTime::currentDateTime)
    {
        m_demo = std::make_unique<DemoBridge>();
        if (!m_demo->isListening())
            return false;
        m_windows = std::make_unique<WindowsDemoService>(*m_demo, std::move(clock));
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
        m_windows.reset();
        m_demo.reset();
        m_token.clear();
    }

    // The bridge client on the demo bridge, logged in to the bridge (the
    // application token cleared); false when the login failed.
    bool use()
    {
        BridgeCaller::setBridgeUrl(&m_bridge);
        BridgeCaller::setAppToken(QString());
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

    // The demo data's Windows machine with its password stored encrypted,
    // as the demo-server import leaves it.
    static std::unique_ptr<Server> machine(const QString &domain = QStringLiteral("DEMO"))
    {
        auto server = std::make_unique<Server>();
        for (const DemoData::Server &known : DemoData::standard().servers) {
            if (known.type != 6)
                continue;
            server->setName(known.name);
            server->setType(6);
            server->setServer(known.server);
            server->setUser(known.user);
            server->setPassword(CryptoHelper::encrypt(known.password));
            server->setDomain(domain);
        }
        return server;
    }

    // The module's login to the demo machine with that domain; the
    // application token on success, null otherwise.
    QString logInToMachine(const QString &domain = QStringLiteral("DEMO"))
    {
        if (!use())
            return QString();
        const std::unique_ptr<Server> server = machine(domain);
        BridgeResponsePtr reply;
        BridgeCaller::GetWindowsToken(server.get(), &m_delegate, &m_delegate,
            [&reply](const BridgeResponsePtr &r) { reply = r; });
        if (!waitUntil([&reply] { return reply != nullptr; })
            || !reply->singleResponse() || !reply->singleResponse()->Success())
            return QString();
        const QString token = reply->singleResponse()->Rows().value(0).toString();
        BridgeCaller::setAppToken(token);
        return token;
    }

    DemoBridge *bridge() const { return m_demo.get(); }
    WindowsDemoService *service() const { return m_windows.get(); }
    WindowsDemoMachine &demoMachine() const { return m_windows->machine(); }
    Bridge *bridgeRecord() { return &m_bridge; }

private:
    std::unique_ptr<DemoBridge> m_demo;
    std::unique_ptr<WindowsDemoService> m_windows;
    SilentDelegate m_delegate;
    Bridge m_bridge;
    QString m_token;
};
