#pragma once

#include <QString>

#include <functional>

// One path the build-status listener answers: the name it is registered
// under (matched against the exact request path), the path written into the
// callback address, and what receives each posted text. A handler that
// needs more than the text overrides handleRequest. Shared between the
// listener and its registrant; the listener calls it on the main thread.
class RequestHandler
{
public:
    using DataReceived = std::function<void(const QString &text)>;

    RequestHandler(QString name, QString path, DataReceived dataReceived);
    virtual ~RequestHandler() = default;

    QString name() const { return m_name; }
    QString path() const { return m_path; }
    const DataReceived &dataReceived() const { return m_dataReceived; }
    void setDataReceived(DataReceived received) { m_dataReceived = std::move(received); }

    // Called with each received text after dataReceived; does nothing here.
    virtual void handleRequest(const QString &text);

    // "http://<this device's address>:<listener port><path>", the address
    // being the one by which the listener's expected peer reaches this device
    // (Listener::getIPAddress).
    QString getUrl() const;

private:
    QString m_name;
    QString m_path;
    DataReceived m_dataReceived;
};
