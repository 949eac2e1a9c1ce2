#pragma once

// The demo bridge with one module's service, answered from the test run's
// database server, on a thread of its own, as a real bridge runs in a
// process of its own: the app's GUI thread does none of the bridge's work.
// start() points the bridge client at it and logs in. Main thread.
#include "bridge/Bridge.h"
#include "bridge/BridgeCaller.h"
#include "bridge/MD5.h"
#include "demo/bridge/DemoBridge.h"
#include "demo/bridge/DemoData.h"
#include "support/SilentDelegate.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <QtTest>

template <typename Service, typename DatabaseServer> class BridgeOnItsThread
{
public:
    ~BridgeOnItsThread() { stop(); }

    bool start(QString *error)
    {
        m_server = DatabaseServer::shared(error);
        if (!m_server)
            return false;
        m_thread.start();
        m_anchor.moveToThread(&m_thread);
        quint16 port = 0;
        QMetaObject::invokeMethod(
            &m_anchor,
            [this, &port] {
                m_demo = new DemoBridge;
                m_service = new Service(*m_demo, *m_server);
                port = m_demo->isListening() ? m_demo->port() : 0;
            },
            Qt::BlockingQueuedConnection);
        if (port == 0) {
            *error = QStringLiteral("the demo bridge does not listen");
            return false;
        }
        const DemoData data = DemoData::standard();
        m_bridge.setServer(QStringLiteral("127.0.0.1"));
        m_bridge.setPort(int(port));
        m_bridge.setTimeout(600);
        m_bridge.setUserid(data.user);
        m_bridge.setPassword(MD5(data.password));
        BridgeCaller::setBridgeUrl(&m_bridge);
        bool answered = false;
        BridgeCaller::GetToken(&m_bridge, &m_delegate, &m_delegate,
            [&answered](const BridgeResponsePtr &) { answered = true; });
        if (!QTest::qWaitFor([&answered] { return answered; }, 30000)
            || BridgeCaller::Token().isEmpty()) {
            *error = QStringLiteral("no bridge login");
            return false;
        }
        return true;
    }

    void stop()
    {
        if (!m_thread.isRunning())
            return;
        QMetaObject::invokeMethod(
            &m_anchor,
            [this] {
                delete m_service;
                delete m_demo;
                m_service = nullptr;
                m_demo = nullptr;
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    DatabaseServer *server() const { return m_server; }

private:
    DatabaseServer *m_server = nullptr;
    QThread m_thread;
    QObject m_anchor;
    DemoBridge *m_demo = nullptr;
    Service *m_service = nullptr;
    SilentDelegate m_delegate;
    Bridge m_bridge;
};
