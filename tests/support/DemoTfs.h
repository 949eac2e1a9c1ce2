#pragma once

#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/CryptoHelper.h"
#include "bridge/MD5.h"
#include "bridge/Server.h"
#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/DemoData.h"
#include "demo/tfs/TfsDemoService.h"
#include "support/SilentDelegate.h"

#include "support/Waits.h"

#include <memory>

// The demo bridge answering the TFS module from a fresh demo collection, a
// bridge record of it and its TFS demo server. start() makes a new bridge
// (so every test begins with the demo data as shipped); logIn() points the
// bridge client at it and logs in to the bridge and to TFS, leaving both
// tokens set. Main thread.
class DemoTfs
{
public:
    bool start()
    {
        m_service.reset();
        m_demo = std::make_unique<DemoBridge>();
        if (!m_demo->isListening())
            return false;
        m_service = std::make_unique<TfsDemoService>(*m_demo);
        const DemoData data = DemoData::standard();
        m_bridge.setServer(QStringLiteral("127.0.0.1"));
        m_bridge.setPort(int(m_demo->port()));
        m_bridge.setTimeout(600);
        m_bridge.setUserid(data.user);
        m_bridge.setPassword(MD5(data.password));
        for (const DemoData::Server &server : data.servers) {
            if (server.type == 7)
                m_server = server;
        }
        return true;
    }

    // A new TFS service on the same bridge: every call answered by it again
    // (in place of calls a test scripted), from the demo data as shipped.
    void restartService()
    {
        m_service.reset();
        m_service = std::make_unique<TfsDemoService>(*m_demo);
    }

    void stop()
    {
        m_service.reset();
        m_demo.reset();
    }

    // The bridge login only; false when it failed.
    bool useBridge()
    {
        BridgeCaller::setBridgeUrl(&m_bridge);
        BridgeCaller::setAppToken(QString());
        bool answered = false;
        BridgeCaller::GetToken(&m_bridge, &m_delegate, &m_delegate,
            [&answered](const BridgeResponsePtr &) { answered = true; });
        return waitUntil([&answered] { return answered; })
            && !BridgeCaller::Token().isEmpty();
    }

    // The bridge login, then the TFS login of the demo server; false when
    // either failed.
    bool logIn()
    {
        if (!useBridge())
            return false;
        Server server;
        server.setServer(m_server.server);
        server.setUser(m_server.user);
        server.setPassword(CryptoHelper::encrypt(m_server.password));
        bool loggedIn = false;
        bool answered = false;
        BridgeCaller::GetTFSToken(
            &server, &m_delegate, &m_delegate, [&](const BridgeResponsePtr &reply) {
                answered = true;
                const SingleResponse *single = reply ? reply->singleResponse() : nullptr;
                if (single && single->Success()) {
                    BridgeCaller::setAppToken(single->Rows().value(0).toString());
                    loggedIn = true;
                }
            });
        return waitUntil([&answered] { return answered; }) && loggedIn;
    }

    DemoBridge *bridge() const { return m_demo.get(); }
    TfsDemoService *service() const { return m_service.get(); }
    Bridge &bridgeRecord() { return m_bridge; }
    // The demo data's TFS server (URL, user, password in the clear).
    const DemoData::Server &server() const { return m_server; }
    // The "Id" of the demo collection with the projects.
    QString collectionId() const { return m_service->collections().first().id; }

private:
    std::unique_ptr<DemoBridge> m_demo;
    std::unique_ptr<TfsDemoService> m_service;
    SilentDelegate m_delegate;
    Bridge m_bridge;
    DemoData::Server m_server;
};
