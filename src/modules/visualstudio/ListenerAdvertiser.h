#pragma once

#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

// Announces the build-status listener on the local network as an
// "_http._tcp" service through the Avahi daemon (its D-Bus interface on the
// system bus), and withdraws it. Where no system bus or no Avahi daemon is
// there, nothing is announced and nothing is said: the listener works the
// same, only unannounced. All calls are asynchronous.
//
// Owned by the Listener; main thread only.
class ListenerAdvertiser : public QObject
{
    Q_OBJECT
public:
    explicit ListenerAdvertiser(QObject *parent = nullptr);
    ~ListenerAdvertiser() override;

    // Announces the service on `port`, in place of an earlier announcement.
    void advertise(quint16 port);
    void withdraw();
    // The daemon's entry group holding the announcement; empty while none.
    QString entryGroup() const { return m_group; }
    // The service's name: the app's and the device's.
    static QString serviceName();

signals:
    // The daemon took the announcement (for the log and tests).
    void advertised(quint16 port);

private:
    void addService(const QString &group, quint16 port);

    QString m_group;
    quint64 m_generation = 0;
};
