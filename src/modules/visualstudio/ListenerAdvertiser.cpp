/*
 * Talks to the Avahi daemon over the system D-Bus in three asynchronous steps. EntryGroupNew makes
 * an entry group, AddService fills it with the HTTP service on the port, and Commit publishes it;
 * advertised is emitted only after a successful commit. m_generation is raised by every advertise
 * and withdraw, and a reply carrying an older number is ignored, so a withdraw or a newer
 * advertise overtakes replies still on their way. Free on the group path takes the announcement
 * down.
 */
#include "modules/visualstudio/ListenerAdvertiser.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QHostInfo>

namespace {

const QString AvahiService = QStringLiteral("org.freedesktop.Avahi");
const QString ServerInterface = QStringLiteral("org.freedesktop.Avahi.Server");
const QString GroupInterface = QStringLiteral("org.freedesktop.Avahi.EntryGroup");
// Any interface, any protocol (the daemon's own values).
constexpr qint32 AnyInterface = -1;
constexpr qint32 AnyProtocol = -1;

} // namespace

ListenerAdvertiser::ListenerAdvertiser(QObject *parent)
    : QObject(parent)
{
}

ListenerAdvertiser::~ListenerAdvertiser()
{
    withdraw();
}

QString ListenerAdvertiser::serviceName()
{
    return QStringLiteral("%1 build listener on %2")
        .arg(QCoreApplication::applicationName(), QHostInfo::localHostName());
}

void ListenerAdvertiser::advertise(quint16 port)
{
    // Any earlier group is freed first and the generation raised, so replies from an earlier
    // announcement are discarded.
    withdraw();
    QDBusConnection bus = QDBusConnection::systemBus();
    // With no system bus, nothing is sent and nothing is reported.
    if (!bus.isConnected())
        return;
    const quint64 generation = ++m_generation;
    const QDBusMessage call = QDBusMessage::createMethodCall(
        AvahiService, QStringLiteral("/"), ServerInterface, QStringLiteral("EntryGroupNew"));
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // Each watcher deletes itself later from its own handler, after its reply has been read.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, port, generation] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        // No daemon: nothing is announced.
        if (reply.isError() || generation != m_generation)
            return;
        // The group path is stored before AddService, so that withdraw can free it even when
        // adding or committing fails.
        m_group = reply.value().path();
        addService(m_group, port);
    });
}

void ListenerAdvertiser::addService(const QString &group, quint16 port)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        AvahiService, group, GroupInterface, QStringLiteral("AddService"));
    // interface, protocol, flags, name, type, domain, host, port, text records
    call << AnyInterface << AnyProtocol << quint32(0) << serviceName()
         << QStringLiteral("_http._tcp") << QString() << QString() << port
         << QVariant::fromValue(QList<QByteArray>());
    QDBusConnection bus = QDBusConnection::systemBus();
    // The generation is captured now; a withdraw before the reply arrives stops both the add and
    // the commit.
    const quint64 generation = m_generation;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, watcher, group, port, generation] {
            watcher->deleteLater();
            if (QDBusPendingReply<>(*watcher).isError() || generation != m_generation)
                return;
            const QDBusMessage commit = QDBusMessage::createMethodCall(
                AvahiService, group, GroupInterface, QStringLiteral("Commit"));
            auto *committed = new QDBusPendingCallWatcher(
                QDBusConnection::systemBus().asyncCall(commit), this);
            connect(committed, &QDBusPendingCallWatcher::finished, this, [this, committed, port] {
                committed->deleteLater();
                if (!QDBusPendingReply<>(*committed).isError())
                    emit advertised(port);
            });
        });
}

void ListenerAdvertiser::withdraw()
{
    // Raised even when there is no group yet, so an EntryGroupNew still pending is ignored when
    // its reply comes.
    ++m_generation;
    if (m_group.isEmpty())
        return;
    const QDBusMessage call = QDBusMessage::createMethodCall(
        AvahiService, m_group, GroupInterface, QStringLiteral("Free"));
    // The reply to Free is not awaited.
    QDBusConnection::systemBus().asyncCall(call);
    m_group.clear();
}
