/*
 * Holds a listener route's name, path and text callback, and builds its callback address; the base
 * handleRequest ignores the text.
 */
#include "modules/visualstudio/RequestHandler.h"

#include "modules/visualstudio/Listener.h"

RequestHandler::RequestHandler(QString name, QString path, DataReceived dataReceived)
    : m_name(std::move(name))
    , m_path(std::move(path))
    , m_dataReceived(std::move(dataReceived))
{
}

void RequestHandler::handleRequest(const QString &) { }

QString RequestHandler::getUrl() const
{
    return QStringLiteral("http://%1:%2%3")
        .arg(Listener::getIPAddress())
        .arg(Listener::singleton()->listenerPort())
        .arg(m_path);
}
